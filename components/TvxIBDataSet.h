#pragma once

#include "VxControlTransacciones.h"
#include "VxDescriptores.h"

#include "db/IBDataSet.h"
#include "seam/WaitCursor.h"

#include <optional>

// The editable dataset over the management database. On top of db::IBDataSet: automatic
// commits on post, delete, edit and scroll under ControlTransacciones (with an optional Yes/No
// question), audit columns, empty texts stored as NULL, floating-point fields that start at 0,
// the wait cursor around opening, field display descriptors and the XML data packet.
//
// Commit and Rollback act on the dataset's transaction, which the data module shares among its
// datasets: a commit-retaining commits the pending work of all of them. A failed commit or
// rollback shows the Firebird message (ui::mensaje) and returns false; the changes stay
// pending. Errors of the platform steps (prepare, post, delete) reach the caller.
class TvxIBDataSet : public db::IBDataSet, public TvxControlTransacciones {
public:
    explicit TvxIBDataSet(const QString& name = {});
    ~TvxIBDataSet() override;

    bool Commit(bool Aviso);
    bool Rollback(bool Aviso);
    void EstadoModificado() { m_modificado = true; }
    bool GetEstadoModificado() const { return m_modificado; }
    void SetEstadoModificado(bool Estado) { m_modificado = Estado; }
    void ComenzarTransaccion() {}
    void Borrado();
    void LimpiarFieldsString();
    // Throws db::FieldNotFound when an audit column the state needs is missing.
    void PasarAuditoria(int Usuario);
    bool ExistenCamposAuditoria() const;
    bool EsCampoValido(const QString& NombreCampo) const;

    TvxCampo* GetvxCampo(const db::Field* Campo) const { return m_vx.GetvxCampo(Campo); }
    void SetvxCampo(const db::Field* Campo, int Tipo, int AccesoVisualizacion,
                    const QString& TextoNoAccesoVisualizacion, double CambioMoneda, int Decimales,
                    bool SeparadorMiles, const QString& TextoFijoAnterior,
                    const QString& TextoFijoPosterior, bool GetText);
    TvxListaCampos* ListaCampos() const { return m_vx.ListaCampos(); }
    void GuardarXML(const QString& NombreFichero);

    // Kind of the last posted change: 0 none, 1 insertion, 2 modification.
    int EstadoAnterior() const { return m_estadoAnterior; }

protected:
    void DoAfterClose() override;
    void DoAfterDelete() override;
    void DoAfterEdit() override;
    void DoAfterInsert() override;
    void DoAfterOpen() override;
    void DoAfterPost() override;
    void DoBeforeCancel() override;
    void DoBeforeDelete() override;
    void DoBeforeEdit() override;
    void DoBeforeInsert() override;
    void DoBeforeOpen() override;
    void DoBeforePost() override;
    void DoBeforeScroll() override;
    void DoOnNewRecord() override;
    // Also reached when an opening fails: the wait cursor of the opening ends there.
    void InternalClose() override;

private:
    bool transaccionActiva() const;
    void cursorPorDefecto() { m_cursor.reset(); }

    bool m_modificado = false;
    bool m_estoyEnBorrado = false;
    int m_estadoAnterior = 0;
    TvxDescriptores m_vx;
    std::optional<ui::WaitCursor> m_cursor;
};
