/*
 * Shows and edits image bytes stored in a dataset field. mostrarCampo decodes the field into
 * m_picture on each data change, and paintEvent draws it scaled to fit and centred. The commands
 * that change the field first go through editar, which refuses on a read-only or unmodifiable link
 * and otherwise puts the dataset in edit mode. Then guardar stores the bytes, or clears the field
 * when they are empty. The menu invokes the commands wrapped in ui::guarded; called directly, they
 * let their exceptions reach the caller.
 */
#include "TvxDBImage.h"

#include "TeclasFoco.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "ui/Guarded.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

TvxDBImage::TvxDBImage(QWidget* parent) : QFrame(parent), m_menu(new QMenu(this))
{
    setFrameStyle(QFrame::Sunken | QFrame::Panel);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    m_menu->setObjectName(QStringLiteral("PopupMenu"));
    m_menu->addAction(QStringLiteral("Insertar Imagen"), this, ui::guarded([this] { InsertarImagen(); }));
    m_menu->addAction(QStringLiteral("Borrar Imagen"), this, ui::guarded([this] { BorrarImagen(); }));
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Cortar Imagen"), this, ui::guarded([this] { CortarImagen(); }));
    m_menu->addAction(QStringLiteral("Copiar Imagen"), this, ui::guarded([this] { CopiarImagen(); }));
    m_menu->addAction(QStringLiteral("Pegar Imagen"), this, ui::guarded([this] { PegarImagen(); }));
    m_link.OnDataChange = [this] { mostrarCampo(); };
}

TvxDBImage::~TvxDBImage() = default;

void TvxDBImage::mostrarCampo()
{
    // Cleared first, so a null field or undecodable bytes show nothing rather than the previous
    // picture.
    m_picture = QPixmap();
    const db::Field* f = m_link.GetField();
    if (f && !f->IsNull())
        m_picture.loadFromData(f->AsBytes());
    update();
}

bool TvxDBImage::editar()
{
    // A link that cannot modify makes every changing command a no-op.
    if (m_link.ReadOnly() || !m_link.CanModify())
        return false;
    return m_link.Edit();
}

// Called only after editar succeeded; it needs the link to have a field.
void TvxDBImage::guardar(const QByteArray& bytes)
{
    db::Field* f = m_link.GetField();
    // Empty bytes make the field null rather than an empty value; BorrarImagen and CortarImagen
    // rely on this.
    if (bytes.isEmpty())
        f->Clear();
    else
        f->SetAsBytes(bytes);
}

void TvxDBImage::InsertarImagen()
{
    if (!editar())
        return;
    QFileDialog dialogo(window(), QStringLiteral("Seleccione una Imagen"));
    dialogo.setObjectName(QStringLiteral("OpenPictureDialog"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilter(QStringLiteral("Imágenes (*.bmp *.jpg *.jpeg *.png *.gif *.ico);;Todos (*)"));
    if (ui::ejecutarModal(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    // The file goes into the field as it is, without passing through the clipboard.
    QFile fichero(dialogo.selectedFiles().constFirst());
    if (!fichero.open(QIODevice::ReadOnly))
        throw std::runtime_error(("No se puede leer " + fichero.fileName()).toStdString());
    const QByteArray bytes = fichero.readAll();
    // The bytes are decoded only as a test, so a file that is not an image throws before anything
    // is stored. The field keeps the file's own format.
    QPixmap prueba;
    if (!prueba.loadFromData(bytes))
        throw std::runtime_error(("Formato de imagen no reconocido: " + fichero.fileName()).toStdString());
    guardar(bytes);
}

void TvxDBImage::BorrarImagen()
{
    if (!editar())
        return;
    guardar({});
}

void TvxDBImage::CopiarImagen()
{
    if (!m_picture.isNull())
        QApplication::clipboard()->setPixmap(m_picture);
}

void TvxDBImage::CortarImagen()
{
    if (!editar())
        return;
    // Copied first, while m_picture still holds the shown image.
    CopiarImagen();
    guardar({});
}

void TvxDBImage::PegarImagen()
{
    const QImage imagen = QApplication::clipboard()->image();
    // The clipboard is checked before editar, so an empty clipboard leaves the dataset's mode
    // alone.
    if (imagen.isNull() || !editar())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Whatever its source, a pasted image is stored as BMP bytes.
    imagen.save(&buffer, "BMP");
    guardar(bytes);
}

void TvxDBImage::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter p(this);
    const QRect r = contentsRect();
    // A 400x200 picture in a 100x100 contents rect becomes 100x50 and is drawn 25 pixels down.
    const QPixmap escalada = m_picture.scaled(r.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawPixmap(r.x() + (r.width() - escalada.width()) / 2,
                 r.y() + (r.height() - escalada.height()) / 2, escalada);
}

void TvxDBImage::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->popup(event->globalPos());
}

void TvxDBImage::keyPressEvent(QKeyEvent* event)
{
    const auto mover = [this](bool siguiente) { siguiente ? focusNextChild() : focusPreviousChild(); };
    if (teclas_foco::moverFoco(*this, *event, m_enterToTab, OnKeyDown, mover)
        || teclas_foco::teclaAnulada(*this, *event, OnKeyDown))
        return;
    QFrame::keyPressEvent(event);
}

void TvxDBImage::focusInEvent(QFocusEvent* event)
{
    m_etiquetas.resaltar(false);
    QFrame::focusInEvent(event);
}

void TvxDBImage::focusOutEvent(QFocusEvent* event)
{
    m_etiquetas.restaurarColorQuitarNegrita();
    QFrame::focusOutEvent(event);
}
