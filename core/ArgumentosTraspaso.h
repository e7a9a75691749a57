#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// What the management program hands the transfer program on its command line (argument 0 is the
// program): company, company group, database path, user id, user name and password, two unused
// places, then the window to open, a transfer to show and whether to repeat it.
struct ArgumentosTraspaso {
    int IdEmpresas = 0;
    int IdGrupoEmpresas = 0;
    QString RutaBD;
    int IdUsuario = 0;
    QString Usuario;
    QString Clave;
    // 1 purchases, 2 payments, 3 sales, 4 direct collections, 5 remittances of collections,
    // 6 collection parts, 7 remittances of payments; any other number opens nothing.
    int Tipo_de_Entrada = 1;
    int IdTraspasoContableInicial = 0;
    bool Traspaso_por_Repeticion = false;
};

// An argument that must be a whole number and is not (or is missing). The text names the value
// that failed, never the password.
class ArgumentoNoValido : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the command line. Arguments 1, 2 and 4 must be whole numbers: otherwise it throws
// ArgumentoNoValido. Missing texts read as empty; argument 9 reads as 1 and argument 10 as 0
// when missing or not a number; only "1" in argument 11 asks for a repetition.
ArgumentosTraspaso LeerArgumentosTraspaso(const QStringList& Argumentos);
