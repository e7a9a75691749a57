#pragma once

#include <QString>

// What a delivery adds to its run's closing notice ("Proceso de traspaso terminado …"), such as
// where it kept the set its files replaced. The delivery of the run with header `IdTraspaso`
// leaves it; whoever shows that run's closing notice takes it (and it is forgotten). Two windows
// delivering at once deliver two headers: each notice gets its own run's text.
void AnotarAvisoEntrega(int IdTraspaso, const QString& Texto);
QString TomarAvisoEntrega(int IdTraspaso);

// The closing notice of the run with header `IdTraspaso`: `Terminado` (the window's own, which
// may be empty) followed by what its delivery added, which it takes. A window without a closing
// notice still tells what its delivery added: a set kept aside is never left untold. Empty when
// there is nothing to tell.
QString AvisoDeCierre(const QString& Terminado, int IdTraspaso);
