#include "jobs/CelularBehaviour.h"

void CelularBehaviour::AdicionarCreditosCasino() { creditos = 3; }
