#pragma once

#include "EtiquetasFoco.h"

#include "ui/FieldDataLink.h"

#include <QFrame>
#include <QPixmap>

#include <functional>

class QMenu;

namespace db {
class DataSource;
}

// The data picture: shows the image stored in its field and offers its own popup menu to
// insert a picture from a file, delete it, and cut, copy and paste it through the clipboard.
// The commands that change the field do nothing on a read-only control. Enter and Down move
// the focus on, Up back (EnterToTab); its labels turn bold while it has the focus (Etiqueta).
class TvxDBImage : public QFrame {
    Q_OBJECT
public:
    explicit TvxDBImage(QWidget* parent = nullptr);
    ~TvxDBImage() override;

    db::DataSource* GetDataSource() const { return m_link.GetDataSource(); }
    void SetDataSource(db::DataSource* source) { m_link.SetDataSource(source); }
    const QString& DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& field) { m_link.SetFieldName(field); }
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_link.SetReadOnly(readOnly); }

    bool EnterToTab() const { return m_enterToTab; }
    void SetEnterToTab(bool on) { m_enterToTab = on; }
    void SetEtiqueta1(QLabel* label) { m_etiquetas.setEtiqueta1(label); }
    void SetEtiqueta2(QLabel* label) { m_etiquetas.setEtiqueta2(label); }
    bool Etiqueta() const { return m_etiquetas.activa(); }
    void SetEtiqueta(bool on) { m_etiquetas.setActiva(on); }
    bool DefaultMenu() const { return m_defaultMenu; }
    void SetDefaultMenu(bool on) { m_defaultMenu = on; }

    QMenu* PopupMenu() const { return m_menu; }
    const QPixmap& Picture() const { return m_picture; }

    // The menu's commands. Errors of the dataset reach the caller.
    void InsertarImagen();
    void BorrarImagen();
    void CortarImagen();
    void CopiarImagen();
    void PegarImagen();

    std::function<void(TvxDBImage&, int& key, Qt::KeyboardModifiers)> OnKeyDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void mostrarCampo();
    // Puts the dataset in edit mode for a command; false on a read-only control.
    bool editar();
    void guardar(const QByteArray& bytes);

    ui::FieldDataLink m_link;
    EtiquetasFoco m_etiquetas;
    QMenu* m_menu;
    QPixmap m_picture;
    bool m_enterToTab = true;
    bool m_defaultMenu = false;
};
