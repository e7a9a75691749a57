/*
 * Builds the filter menu of one grid column and turns the chosen item into a FiltroCampo handed to
 * FiltrosRejilla. Each item keeps a numeric tag in its action data, and elegir maps that tag to a
 * match type. Date period tags become an inclusive range from FiltroCampo::PeriodoFecha, and the
 * null items become an exact match on empty text. The other items first ask for a value in a small
 * dialog, while "&Eliminar Filtro" removes the field's filter instead.
 */
#include "PopupFiltroRejilla.h"

#include "FiltrosRejilla.h"

#include "fmt/Dates.h"
#include "ui/Guarded.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Asks for the value (or the two ends of a range) of a filter.
class DialogoValorFiltro : public QDialog {
public:
    // Only the edits the mode needs are created: one for a single value, or two for a range.
    DialogoValorFiltro(const QString& titulo, bool rango, QWidget* parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("FormValorFiltro"));
        setWindowTitle(titulo);
        auto* form = new QFormLayout(this);
        const auto edit = [&](const QString& nombre, const QString& etiqueta) {
            auto* e = new QLineEdit(this);
            e->setObjectName(nombre);
            form->addRow(etiqueta, e);
            return e;
        };
        if (rango) {
            m_minimo = edit(QStringLiteral("EditMinimo"), QStringLiteral("Desde:"));
            m_maximo = edit(QStringLiteral("EditMaximo"), QStringLiteral("Hasta:"));
        } else {
            m_valor = edit(QStringLiteral("EditValor"), QStringLiteral("Valor:"));
        }
        auto* botones = new QDialogButtonBox(this);
        auto* aceptar = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
        aceptar->setObjectName(QStringLiteral("BotonAceptar"));
        aceptar->setDefault(true);
        botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("BotonCancelar"));
        connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(botones);
    }

    // An edit that was not created reads as an empty text, so a caller may ask for any of the
    // three values.
    QString valor() const { return m_valor ? m_valor->text() : QString(); }
    QString minimo() const { return m_minimo ? m_minimo->text() : QString(); }
    QString maximo() const { return m_maximo ? m_maximo->text() : QString(); }

private:
    QLineEdit* m_valor = nullptr;
    QLineEdit* m_minimo = nullptr;
    QLineEdit* m_maximo = nullptr;
};

QString sinAmpersand(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

} // namespace

PopupFiltroRejilla::PopupFiltroRejilla(FiltrosRejilla& filtros, const QString& campo,
                                       const QString& etiqueta, TipoColumnaFiltro tipo,
                                       QWidget* parent)
    : QMenu(parent)
    , m_filtros(filtros)
    , m_campo(campo)
    , m_etiqueta(etiqueta)
    , m_tipo(tipo)
{
    setObjectName(QStringLiteral("PopupFiltroRejilla"));
    // The tags are 1 equal, 2 not equal, 3 up to, 4 from and 5 between. Tags 11 to 18 are the text
    // items in pairs, each even tag negating the one before it. Tags 111 to 125 are the date
    // periods, and 301 and 302 are null and not null.
    switch (tipo) {
    case TipoColumnaFiltro::Numero:
        anadir(this, 1, QStringLiteral("&Igual..."));
        anadir(this, 2, QStringLiteral("&No es Igual..."));
        anadir(this, 3, QStringLiteral("&Menos Que..."));
        anadir(this, 4, QStringLiteral("M&as Grande Que..."));
        anadir(this, 5, QStringLiteral("En&tre..."));
        addSeparator();
        anadir(this, 301, QStringLiteral("Es Nulo"));
        anadir(this, 302, QStringLiteral("No Es Nulo"));
        break;
    case TipoColumnaFiltro::Texto: {
        const char* items[] = {"&Igual...",        "&Distinto...",    "&Comienza con...",
                               "&No Comienza con...", "Con&tiene...", "N&o Contiene...",
                               "T&ermina con...",  "No Te&rmina con..."};
        for (int i = 0; i < 8; ++i)
            anadir(this, 11 + i, QString::fromUtf8(items[i]));
        addSeparator();
        anadir(this, 301, QStringLiteral("Es Nulo"));
        anadir(this, 302, QStringLiteral("No Es Nulo"));
        break;
    }
    case TipoColumnaFiltro::Fecha: {
        anadir(this, 1, QStringLiteral("&Igual..."));
        anadir(this, 3, QStringLiteral("&Antes"));
        anadir(this, 4, QStringLiteral("&Después"));
        anadir(this, 5, QStringLiteral("En&tre"));
        addSeparator();
        const char* periodos[] = {"Mañana",          "Hoy",          "Ayer",
                                  "La Próxima Semana", "Esta Semana", "La Semana Pasada",
                                  "Próximo mes",     "Este Mes",     "El Mes Pasado",
                                  "Siguiente Quincena", "Esta Quincena", "La Pasada Quincena",
                                  "Siguiente Año",   "Este Año",     "El Pasado Año"};
        // The captions follow the order of the cases in FiltroCampo::PeriodoFecha, so periodos[i]
        // has tag 111 + i.
        for (int i = 0; i < 15; ++i)
            anadir(this, 111 + i, QString::fromUtf8(periodos[i]));
        addSeparator();
        anadir(this, 301, QStringLiteral("Es Nulo"));
        anadir(this, 302, QStringLiteral("No es Nulo"));
        break;
    }
    }
    addSeparator();
    QAction* eliminar = addAction(QStringLiteral("&Eliminar Filtro"));
    // Tag 0 lets Item(0) find the removal item.
    eliminar->setData(0);
    // The item is enabled only while the field has a filter to remove.
    eliminar->setEnabled(m_filtros.FiltroDe(campo) != nullptr);
    connect(eliminar, &QAction::triggered, this, ui::guarded([this] { m_filtros.Quitar(m_campo); }));
}

void PopupFiltroRejilla::anadir(QMenu* menu, int tag, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setData(tag);
    // The tag and the caption are captured by value, so each action keeps its own.
    connect(a, &QAction::triggered, this, ui::guarded([this, tag, caption] { elegir(tag, caption); }));
}

QAction* PopupFiltroRejilla::Item(int tag) const
{
    // Separators are skipped because their data is empty, and it would read as tag 0, the removal
    // item's tag.
    for (QAction* a : actions())
        if (!a->isSeparator() && a->data().toInt() == tag)
            return a;
    return nullptr;
}

void PopupFiltroRejilla::elegir(int tag, const QString& caption)
{
    FiltroCampo f;
    f.FieldName = m_campo;
    f.DisplayLabel = m_etiqueta;
    f.Tag = tag;
    // The stored caption drops the accelerator mark, so "M&as Grande Que..." becomes "Mas Grande
    // Que...".
    f.TagString = sinAmpersand(caption);

    if (tag >= 111 && tag <= 125) {
        // When m_hoy holds a date, it is used in place of QDate::currentDate().
        const auto [desde, hasta] = FiltroCampo::PeriodoFecha(tag, m_hoy.value_or(QDate::currentDate()));
        f.MatchType = TipoCoincidencia::fdMatchRange;
        // Both ends are stored as date texts, which FiltroCampo reads back as dates when it
        // compares a date field.
        f.MinValue = fmt::DateToStr(desde);
        f.MaxValue = fmt::DateToStr(hasta);
        m_filtros.Poner(f);
        return;
    }
    if (tag == 301 || tag == 302) {
        // With no FilterValue, an exact match on empty text keeps blank cells, and NonMatching for
        // tag 302 keeps the others.
        f.MatchType = TipoCoincidencia::fdMatchExact;
        f.NonMatching = tag == 302;
        m_filtros.Poner(f);
        return;
    }

    const bool rango = tag == 5;
    QString titulo = f.TagString;
    titulo.remove(QStringLiteral("..."));
    // The title is the caption without "..." followed by the column label, so "&Igual..." on
    // "Precio" gives "Igual Precio".
    DialogoValorFiltro dialogo(titulo + QLatin1Char(' ') + m_etiqueta, rango, parentWidget());
    // If the dialog is not accepted, the filters stay unchanged.
    if (ui::ejecutarModal(dialogo) != QDialog::Accepted)
        return;
    switch (tag) {
    case 1: case 2: case 11: case 12:
        f.MatchType = TipoCoincidencia::fdMatchExact;
        break;
    case 3:
        // "Less than" and "greater than" become one-sided ranges, and the given end is included.
        f.MatchType = TipoCoincidencia::fdMatchRange;
        f.MaxValue = dialogo.valor();
        break;
    case 4:
        f.MatchType = TipoCoincidencia::fdMatchRange;
        f.MinValue = dialogo.valor();
        break;
    case 5:
        f.MatchType = TipoCoincidencia::fdMatchRange;
        f.MinValue = dialogo.minimo();
        f.MaxValue = dialogo.maximo();
        break;
    case 13: case 14:
        f.MatchType = TipoCoincidencia::fdMatchStart;
        break;
    case 15: case 16:
        f.MatchType = TipoCoincidencia::fdMatchAny;
        break;
    case 17: case 18:
        f.MatchType = TipoCoincidencia::fdMatchEnd;
        break;
    default:
        break;
    }
    // Range types took their ends above; every other type takes the single typed value.
    if (f.MatchType != TipoCoincidencia::fdMatchRange)
        f.FilterValue = dialogo.valor();
    // Tag 2 and the even text tags are the negated items: they keep the rows that do not match.
    f.NonMatching = tag == 2 || tag == 12 || tag == 14 || tag == 16 || tag == 18;
    m_filtros.Poner(f);
}
