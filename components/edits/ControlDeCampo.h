#pragma once

#include "EtiquetasFoco.h"

#include "ui/FieldDataLink.h"

namespace db {
class DataSource;
}

// What every data-entry control has besides its widget: the link to its field and EnterToTab
// (Enter and Down move the focus on, Up back). A second base of the control, never a QObject.
class ControlDeCampo {
public:
    db::DataSource* GetDataSource() const { return m_link.GetDataSource(); }
    void SetDataSource(db::DataSource* source) { m_link.SetDataSource(source); }
    const QString& DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& field) { m_link.SetFieldName(field); }

    bool EnterToTab() const { return m_enterToTab; }
    void SetEnterToTab(bool on) { m_enterToTab = on; }

protected:
    ControlDeCampo() = default;
    ~ControlDeCampo() = default;
    ControlDeCampo(const ControlDeCampo&) = delete;
    ControlDeCampo& operator=(const ControlDeCampo&) = delete;

    ui::FieldDataLink m_link;
    bool m_enterToTab = true;
};

// The data-entry controls whose labels are highlighted while they have the focus (Etiqueta).
class ControlDeCampoConEtiquetas : public ControlDeCampo {
public:
    QLabel* Etiqueta1() const { return m_etiquetas.etiqueta1(); }
    QLabel* Etiqueta2() const { return m_etiquetas.etiqueta2(); }
    void SetEtiqueta1(QLabel* label) { m_etiquetas.setEtiqueta1(label); }
    void SetEtiqueta2(QLabel* label) { m_etiquetas.setEtiqueta2(label); }
    bool Etiqueta() const { return m_etiquetas.activa(); }
    void SetEtiqueta(bool on) { m_etiquetas.setActiva(on); }

protected:
    ControlDeCampoConEtiquetas() = default;
    ~ControlDeCampoConEtiquetas() = default;

    EtiquetasFoco m_etiquetas;
};
