#include "bike/Luzes.h"

#include "bike/BikeController.h"

void Luzes::Ligarfarol(bool acao) {
    if (!BikeController::Instance || !BikeController::Instance->ligada) return;
    boolFarol = acao;
}

void Luzes::LigarSetaEsq(bool acao) {
    Contagem = 0;
    boolsetaEsquerda = acao;
    boolsetaDireita = boolalerta = false;
}

void Luzes::LigarSetaDir(bool acao) {
    Contagem = 0;
    boolsetaDireita = acao;
    boolsetaEsquerda = boolalerta = false;
}

void Luzes::LigarAlerta(bool acao) {
    Contagem = 0;
    boolalerta = acao;
    boolsetaEsquerda = boolsetaDireita = false;
}
