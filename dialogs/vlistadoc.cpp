// The document list window.
#include "dialogs/vlistadoc.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/window_helpers.h"
#include "engine/model/documento.h"
#include "mainwin/PRINCIP.h"

QPointer<TV_listadoc> documentListWindow;

namespace {

int indexOf(const Documento_zema* doc) {
    for (std::size_t i = 0; i < documentList.size(); ++i)
        if (documentList[i].get() == doc) return static_cast<int>(i);
    return -1;
}

// A line is as high as "Wg" is in the list's font, and its text starts one pixel from the left
// on the filled line: the lines sit close, as in the construction list.
class DocumentLineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& colours = option.palette;
        painter->save();
        painter->fillRect(option.rect, colours.brush(selected ? QPalette::Highlight : QPalette::Base));
        painter->setFont(option.font);
        painter->setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics metrics(option.font);
        painter->drawText(option.rect.left() + 1, option.rect.top() + metrics.ascent(),
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics metrics(option.font);
        return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2,
                listLineHeight(option.font)};
    }
};

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TV_listadoc::TV_listadoc(TForm1& form) : QDialog(&form), form_(form) {
    setObjectName(QStringLiteral("TV_listadoc"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setItemDelegate(new DocumentLineDelegate(ListBox1));
    B_ant = button("B_ant", "Anterior", this);
    B_sig = button("B_sig", "Siguiente", this);
    B_cerrar = button("B_cerrar", "Cerrar", this);
    B_guardar = button("B_guardar", "Guardar", this);
    B_ok = button("B_ok", "OK", this);
    B_cancel = button("B_cancel", "Cancel", this);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {B_ant, B_sig, B_cerrar, B_guardar}) side->addWidget(b);
    side->addStretch();
    side->addWidget(B_ok);
    side->addWidget(B_cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(side);
    resize(420, 300);
    applyCaptions();

    // The document follows the selection signal, never the painting of a line.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TV_listadoc::lineChosen);
    connect(B_ant, &QPushButton::clicked, this, &TV_listadoc::B_antClick);
    connect(B_sig, &QPushButton::clicked, this, &TV_listadoc::B_sigClick);
    connect(B_cerrar, &QPushButton::clicked, this, &TV_listadoc::B_cerrarClick);
    connect(B_guardar, &QPushButton::clicked, this, &TV_listadoc::B_guardarClick);
    connect(B_ok, &QPushButton::clicked, this, [this] { done(ResultOk); });
    connect(B_cancel, &QPushButton::clicked, this, [this] { done(ResultCancel); });
}

void TV_listadoc::applyCaptions() {
    setWindowTitle(textForId(1124, "Lista documentos"));
    B_cerrar->setText(textForId(1125, "Cerrar"));
    B_guardar->setText(textForId(1126, "Guardar"));
    B_ant->setText(textForId(1127, "Anterior"));
    B_sig->setText(textForId(1128, "Siguiente"));
}

void TV_listadoc::showEvent(QShowEvent* event) {
    applyCaptions();
    openingDocument = currentDocument;
    fillDocumentList();
    ListBox1->setFocus();
    QDialog::showEvent(event);
}

void TV_listadoc::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) applyCaptions();
    QDialog::changeEvent(event);
}

void TV_listadoc::fillDocumentList() {
    {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
        for (const auto& d : documentList) ListBox1->addItem(form_.documentTitle(d.get()));
    }
    selectCurrentLine();
}

void TV_listadoc::selectCurrentLine() {
    {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->setCurrentRow(indexOf(currentDocument));
    }
    B_guardar->setEnabled(currentDocument && currentDocument->modified != 0);
}

void TV_listadoc::lineChosen(int row) {
    if (row < 0 || row >= static_cast<int>(documentList.size())) return;
    Documento_zema* doc = documentList[static_cast<std::size_t>(row)].get();
    form_.switchToDocument(doc, 0);
    B_guardar->setEnabled(doc->modified != 0);
}

void TV_listadoc::B_antClick() {
    form_.M_doc_antClick();
    selectCurrentLine();
}

void TV_listadoc::B_sigClick() {
    form_.M_doc_sigClick();
    selectCurrentLine();
}

void TV_listadoc::B_cerrarClick() {
    form_.closeCurrentDocument(0);
    // The last document closed: nothing is left to list.
    if (documentCounter == -1) done(ResultOk);
    else fillDocumentList();
}

void TV_listadoc::B_guardarClick() {
    form_.GuardarClick();
    fillDocumentList();
}

void TV_listadoc::reject() { done(ResultCancel); }

void TV_listadoc::done(int result) {
    QDialog::done(result);
    if (result != ResultCancel || currentDocument == openingDocument) return;
    // Compared by address only: the document may have been closed in the window.
    if (indexOf(openingDocument) >= 0) form_.switchToDocument(openingDocument, 0);
}

void createDocumentListWindow(TForm1& form) {
    if (!documentListWindow) documentListWindow = new TV_listadoc(form);
}

void destroyDocumentListWindow() { delete documentListWindow.data(); }

int runDocumentListWindow(TForm1& form) {
    createDocumentListWindow(form);
    centerOverControl(*documentListWindow, form);
    return dialogPort().runModal(*documentListWindow);
}
