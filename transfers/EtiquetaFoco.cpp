/*
 * Highlights the label of one or more edits while any of them has the focus, through an event
 * filter that repaints the label red and bold on focus-in and back to its resting colour on
 * focus-out. CrearEtiquetaFoco makes a new label this way; ResaltarFilas finds the existing labels
 * of a form layout's rows with EtiquetaDeFila and Contiene and gives them the same filter.
 */
#include "EtiquetaFoco.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPalette>

namespace {

// Watches the edits of one label; a child of the label, so it goes with it.
class ResaltadoEtiqueta : public QObject {
public:
    ResaltadoEtiqueta(QLabel* etiqueta, const QColor& reposo)
        : QObject(etiqueta), m_etiqueta(etiqueta), m_reposo(reposo)
    {
        // Paints the resting colour at once, so the label starts in Reposo and not the palette's
        // default.
        pintar(false);
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusIn)
            pintar(true);
        else if (evento->type() == QEvent::FocusOut)
            pintar(false);
        // The base filter returns false, so the edits still receive their focus events.
        return QObject::eventFilter(objeto, evento);
    }

private:
    void pintar(bool resaltada)
    {
        QPalette paleta = m_etiqueta->palette();
        paleta.setColor(QPalette::WindowText, resaltada ? QColor(Qt::red) : m_reposo);
        m_etiqueta->setPalette(paleta);
        QFont letra = m_etiqueta->font();
        letra.setBold(resaltada);
        m_etiqueta->setFont(letra);
    }

    QLabel* m_etiqueta;
    QColor m_reposo;
};

bool Contiene(QLayoutItem* item, const QWidget* campo)
{
    // A widget holding the field, such as a container, counts as containing it.
    if (const QWidget* w = item->widget())
        return w == campo || w->isAncestorOf(campo);
    // Nested layouts are searched recursively.
    if (QLayout* l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            if (Contiene(l->itemAt(i), campo))
                return true;
    return false;
}

} // namespace

void ResaltarConFoco(QLabel* Etiqueta, const QList<QWidget*>& Edits, const QColor& Reposo)
{
    // One filter serves all the edits; moving focus between two of them sends focus-out then
    // focus-in, leaving the label highlighted.
    auto* resaltado = new ResaltadoEtiqueta(Etiqueta, Reposo);
    for (QWidget* e : Edits)
        e->installEventFilter(resaltado);
}

QLabel* CrearEtiquetaFoco(QWidget* Padre, const QString& Texto, const QList<QWidget*>& Edits,
                          const QColor& Reposo)
{
    auto* etiqueta = new QLabel(Texto, Padre);
    if (!Edits.isEmpty())
        etiqueta->setBuddy(Edits.first());
    ResaltarConFoco(etiqueta, Edits, Reposo);
    return etiqueta;
}

QLabel* EtiquetaDeFila(QFormLayout* Form, QWidget* Campo)
{
    for (int fila = 0; fila < Form->rowCount(); ++fila) {
        QLayoutItem* campo = Form->itemAt(fila, QFormLayout::FieldRole);
        if (!campo || !Contiene(campo, Campo))
            continue;
        QLayoutItem* etiqueta = Form->itemAt(fila, QFormLayout::LabelRole);
        // The first row containing the field decides; a label that is not a QLabel gives nullptr.
        return etiqueta ? qobject_cast<QLabel*>(etiqueta->widget()) : nullptr;
    }
    return nullptr;
}

void ResaltarFilas(QFormLayout* Form, const QList<FilaResaltada>& Filas, const QColor& Reposo)
{
    for (const FilaResaltada& f : Filas) {
        // Each row needs at least one edit, because first() is taken; debug builds assert a label
        // was found, release builds skip the row.
        QLabel* etiqueta = EtiquetaDeFila(Form, f.Edits.first());
        Q_ASSERT(etiqueta);
        if (!etiqueta)
            continue;
        etiqueta->setObjectName(QLatin1String(f.Etiqueta));
        ResaltarConFoco(etiqueta, f.Edits, Reposo);
    }
}
