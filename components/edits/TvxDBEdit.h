#pragma once

#include "ControlDeCampo.h"

#include <QLineEdit>

#include <functional>

namespace db {
class DataSource;
}

// The data edit of the data-entry windows: shows its field (the edit text while focused and
// writable, else the display text) and writes what is typed into it through the dataset, which
// it puts in edit mode on the first key. Enter and Down move the focus to the next control and
// Up to the previous one (EnterToTab); while focused it is light yellow (unless Tag is 9999)
// and bold, and its labels red and bold (Etiqueta). In a floating-point field "." and ","
// (and the keypad's decimal key) type the process decimal separator, only once per text.
// What is typed must fit the database (TextoTecleado): a refused text is told and the edit
// shows its field again. Unbound (no DataSource) it is a plain edit whose text the caller sets
// and reads.
class TvxDBEdit : public QLineEdit, public ControlDeCampoConEtiquetas {
    Q_OBJECT
public:
    explicit TvxDBEdit(QWidget* parent = nullptr);
    ~TvxDBEdit() override;

    db::Field* Field() const { return m_link.GetField(); }

    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly);

    Qt::Alignment Alignment() const { return alignment(); }
    void SetAlignment(Qt::Alignment a) { setAlignment(a | Qt::AlignVCenter); }
    // 9999 keeps the edit's colour when it gets the focus.
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // Every key down, also Enter, Down and Up when they only move the focus. Setting the key
    // to 0 stops any further handling.
    std::function<void(TvxDBEdit&, int& key, Qt::KeyboardModifiers)> OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void mostrarCampo();
    bool dentroDeRejilla() const;
    bool campoFlotante() const;
    bool teclaModifica(const QKeyEvent& event) const;
    // The character a typed key becomes in a floating-point field; a null QChar rejects it.
    QChar teclaDecimal(const QKeyEvent& event) const;

    ColorFoco m_colorFoco;
    int m_tag = 0;
    bool m_entrandoEdicion = false;
};
