#include "jobs/Trabalhos.h"

// The job steps are filled in by the jobs work under way; the interface above is what the phone
// and the ads call.
void Trabalhos::getTrabalho(Works kind) {
    work = kind;
    pagamento = 0.0f;
}

void Trabalhos::Coletar() {}

void Trabalhos::Finalizar() {}
