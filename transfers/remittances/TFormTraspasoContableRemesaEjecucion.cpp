// The run and the preview of the remittance and collection-part window.

#include "TFormTraspasoContableRemesaBase.h"

#include "GrabarTraspasoRemesa.h"
#include "ModuloDatos.h"
#include "TFormListadoApuntes.h"
#include "TvxDBEditLookup.h"
#include "TvxRadioGroup.h"
#include "Varios.h"

#include "seam/SilentAbort.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

QString valorEmpresa(const QString& columna)
{
    if (!Datos || !Datos->TEmpresas.Active())
        return {};
    const db::Field* f = Datos->TEmpresas.FindField(columna);
    return f ? f->AsString() : QString();
}

bool marcada(const QCheckBox* c) { return c && !c->isHidden() && c->isChecked(); }

// An interest or commission amount that is typed must be a number; the run stops before
// anything is written otherwise.
std::optional<double> importeTecleado(const QLineEdit* e, const QString& que)
{
    std::optional<double> importe;
    if (e && !LeerImporteRemesa(e->text(), importe)) {
        Varios::Aviso(QStringLiteral("El importe de %1 \"%2\" no es un número.").arg(que, e->text()));
        throw ui::SilentAbort();
    }
    return importe;
}

} // namespace

AjustesRemesa TFormTraspasoContableRemesaBase::Ajustes() const
{
    AjustesRemesa a;
    a.SegunNormaSepa = !rgFormaContabilizarRemesa || rgFormaContabilizarRemesa->ItemIndex() != 1;
    a.Desglose = marcada(CheckBoxDesglose);
    if (vxDBEditImporteIntereses)
        LeerImporteRemesa(vxDBEditImporteIntereses->text(), a.Intereses);
    if (vxDBEditImporteComisiones)
        LeerImporteRemesa(vxDBEditImporteComisiones->text(), a.Comisiones);
    a.CuentaBanco = EditCtaBancos->text();
    a.PrefijoBancos = valorEmpresa(QStringLiteral("PREFIJOBANCOS"));
    a.PrefijoTerceros = valorEmpresa(m_lado.ColumnaPrefijo);
    a.CuentaIntereses = valorEmpresa(QStringLiteral("CUENTAINTERESES"));
    a.CuentaComisiones = valorEmpresa(QStringLiteral("CUENTACOMISIONES"));
    a.CodigoConcepto = EditCodigoConcepto->text();
    a.NombreConcepto = EditNombreConcepto->text();
    a.NumeroDiario = EditDiarioTraspaso->text();
    a.ProgramaContable = valorEmpresa(QStringLiteral("PROGRAMACONTABLE"));
    return a;
}

ApuntesRemesa TFormTraspasoContableRemesaBase::Apuntes(bool VistaPrevia)
{
    m_filas.clear();
    if (IdRemesa == 0 || !Datos)
        return {};
    // The document as the database holds it now.
    DocumentosRemesa lectura(m_lado, Datos->IBDatabase, Datos->Transaccion, Datos->IdEmpresas);
    Remesa = lectura.Remesa(IdRemesa);
    if (!Remesa)
        return {};
    AjustesRemesa a = Ajustes();
    a.VistaPrevia = VistaPrevia;
    m_filas = lectura.Documentos(*Remesa, a.Desglose);
    return GenerarApuntesRemesa(m_lado, *Remesa, m_filas, a);
}

void TFormTraspasoContableRemesaBase::BitBtnAceptarClick()
{
    // The link folder must be reachable (the base window's check ends the run otherwise).
    TFormTraspasoContable::BitBtnAceptarClick();
    importeTecleado(vxDBEditImporteIntereses, QStringLiteral("los intereses"));
    importeTecleado(vxDBEditImporteComisiones, QStringLiteral("las comisiones"));
    const bool repeticion = m_idRepetido != 0;
    if (repeticion && EditReferencia->text().trimmed().isEmpty()) {
        Varios::Aviso(QStringLiteral("Debe teclear el motivo de la repetición"));
        EditReferencia->setFocus();
        throw ui::SilentAbort();
    }
    const ApuntesRemesa apuntes = Apuntes(false);
    if (apuntes.Lineas.empty()) {
        Varios::Aviso(m_lado.AvisoSinDocumentos);
        return;
    }
    if (!apuntes.Aceptado()) {
        Varios::Aviso(apuntes.Rechazo);
        return;
    }
    Traspaso_Directo_Tevla5 = marcada(CheckBoxTraspasoDirecto);
    CabeceraRemesa c;
    c.NombreFichero = EditFicheroTraspaso->text();
    c.ProgramaEnlace = valorEmpresa(QStringLiteral("PROGRAMACONTABLE"));
    c.Referencia = repeticion ? EditReferencia->text() : QString();
    c.RepeticionTraspaso = m_idRepetido;
    c.RutaEnlace = DirectorioEnlace();
    c.Directo = Traspaso_Directo_Tevla5;
    const int id = GrabarTraspasoRemesa(*Datos, Par(), m_lado, *Remesa, m_filas.front(),
                                        apuntes.Lineas, c);
    SetExtensionFichero(CabeceraTraspaso().FieldByName(QStringLiteral("CONTADOR")).AsInteger());
    Entregar(id);
    Limpiar_Info_Otra_Remesa();
}

void TFormTraspasoContableRemesaBase::Entregar(int IdTraspaso)
{
    const QString programa = valorEmpresa(QStringLiteral("PROGRAMACONTABLE"));
    if (programa == QLatin1String("Tevla5 SQL") && Traspaso_Directo_Tevla5)
        TraspasoDirecto(IdTraspaso);
    // The other targets are delivered by their writers; a target no writer serves keeps the
    // stored transfer pending, unmarked.
}

void TFormTraspasoContableRemesaBase::TraspasoDirecto(int IdTraspaso)
{
    const int usuario = Datos->TUsuarios.Active() && !Datos->TUsuarios.IsEmpty()
                            ? Datos->TUsuarios.FieldByName(QStringLiteral("IDUSUARIOS")).AsInteger()
                            : Datos->IdUsuario;
    QString rutaConta;
    try {
        rutaConta = Datos->RutaContableTevla5SQL(
            Datos->qEjercicios.Active() ? Datos->qEjercicios.FieldByName(QStringLiteral("RUTA")).AsString()
                                        : QString());
        Varios::GenerarFicheroTraspasoTevla5SQL(
            Datos->IdEmpresas, usuario, Datos->IdUsuarioT5, 0, IdTraspaso,
            Datos->IBDatabase.DatabaseName(), rutaConta, Datos->Usuario, Datos->Clave,
            QStringLiteral("SYSDBA"), Datos->PasswordSYSDBA_T5, m_lado.OrigenDatos,
            m_lado.TipoAsentra);
        ActualizarContabilizado();
        CerrarDataset();
        if (m_lado.VerificarTrasDirecto)
            Datos->VerificarContabilizados(m_lado.OrigenDatos);
    } catch (const ui::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        // The parameters of the call, never a password.
        QStringList texto = {QStringLiteral("\r\n\r\nError al iniciar conexión con la Base de Datos de Tevla5 SQL."),
                             QStringLiteral("No se realizara el Traspaso, compruebe la conexión.\r\n"),
                             QStringLiteral("Parámetros de la conexión: ")};
        for (const QString& valor :
             {QString::number(Datos->IdEmpresas), QString::number(usuario),
              QString::number(Datos->IdUsuarioT5), QStringLiteral("0"), QString::number(IdTraspaso),
              Datos->IBDatabase.DatabaseName(), rutaConta, Datos->Usuario, QStringLiteral("SYSDBA"),
              m_lado.OrigenDatos, m_lado.TipoAsentra})
            texto << valor;
        texto << QString::fromUtf8(e.what());
        Varios::Aviso(QStringLiteral("Aviso"), texto.join(QStringLiteral("\r\n")));
        throw ui::SilentAbort();
    }
}

void TFormTraspasoContableRemesaBase::CerrarDataset()
{
    qGirosRemesas->Close();
    if (!Datos)
        return;
    const bool ventas = Par() == ParTraspaso::Ventas;
    (ventas ? Datos->tLineasTraspasocontableVentas : Datos->TLineasTraspasoContable).Close();
    CabeceraTraspaso().Close();
}

void TFormTraspasoContableRemesaBase::vxBotonDetallesClick()
{
    TFormListadoApuntes informe;
    TvxRxMemoryData& tabla = informe.vxRxLineasTraspasoContable();
    tabla.Close();
    tabla.Open();
    const ApuntesRemesa apuntes = Apuntes(true);
    if (apuntes.Lineas.empty())
        Varios::Aviso(RadioGroupSeleccionFacturas->ItemIndex() == 0 ? m_lado.AvisoVistaPreviaPendientes
                                                                    : m_lado.AvisoVistaPrevia);
    const QString fichero = EditFicheroTraspaso->text();
    for (const ApunteRemesa& a : apuntes.Lineas) {
        tabla.Append();
        const auto campo = [&tabla](const char* n) -> db::Field& {
            return tabla.FieldByName(QLatin1String(n));
        };
        campo("NumeroLinea").SetAsInteger(a.NumeroLinea);
        campo("Documento").SetAsInteger(a.Documento);
        campo("NumeroFactura").SetAsInteger(int(a.NumeroFactura));
        campo("TipoFactura").SetAsInteger(0);
        campo("NumeroDiario").SetAsString(a.NumeroDiario);
        campo("Status").SetAsInteger(0);
        campo("FechaFactura").SetAsDateTime(a.FechaFactura.startOfDay());
        campo("DebeHaber").SetAsInteger(a.DebeHaber);
        campo("CuentaContable").SetAsString(a.CuentaContable);
        campo("NombreCuentaContable").SetAsString(a.NombreCuentaContable);
        campo("CodigoConcepto").SetAsString(a.CodigoConcepto);
        campo("NombreConcepto").SetAsString(a.NombreConcepto);
        campo("Ampliacion").SetAsString(a.Ampliacion);
        campo("ImporteApunte").SetAsFloat(a.ImporteApunte);
        campo("MonedaFactura").SetAsInteger(a.MonedaFactura);
        campo("CodigoSerieFactura").SetAsString(a.CodigoSerieFactura);
        campo("NombreFichero").SetAsString(fichero);
        campo("Procedencia").SetAsString(QStringLiteral("R"));
        campo("IdDocumento").SetAsInteger(a.IdDocumento);
        campo("AmpliacionTotal").SetAsString(a.AmpliacionTotal);
        campo("FacturaVto").SetAsString(a.FacturaVto);
        tabla.Post();
    }
    if (m_lado.Clase == ClaseRemesa::ParteCobro)
        tabla.SortOnFields(QStringLiteral("DebeHaber;FechaFactura;CodigoSerieFactura;NumeroFactura"));
    else if (!Ajustes().SegunNormaSepa)
        tabla.SortOnFields(QStringLiteral("DebeHaber;CodigoSerieFactura;FacturaVto;FechaFactura"));
    else
        tabla.SortOnFields(QStringLiteral("NumeroLinea;IdDocumento;DebeHaber"));
    informe.Preview(this);
}
