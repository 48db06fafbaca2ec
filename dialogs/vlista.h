// TV_lista: the construction list. One line per element of the current document in construction
// order (its number, its description and name, the names of what it is built from); choosing a
// line highlights the element, a double click opens the element editor on it, and the whole list
// can be copied as text. Made once at start-up and shown modally on each use.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QStyledItemDelegate>

#include <cstdint>
#include <string>

#include "engine/model/clone.h"
#include "engine/model/elem.h"

class QAction;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
class TForm1;

// The description of an element's kind, then the display text of a graph's function or the name
// of a labelled element.
std::string elementListText(const elem* e);
// The names of what an element is built from, by kind (a name is the label's text, "_" without
// one); a text's first line instead.
std::string parentsText(const elem* e);
// Listed at all: not a label, defined, not internal; hidden ones only with `showHidden`.
bool isListableElement(const elem* e, bool showHidden);

// Paints a line from what the line holds (its number, hidden or not, the parents text) and never
// touches the document.
class ConstructionListDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TV_lista final : public QDialog, public ElementPointerHolder {
    Q_OBJECT

public:
    explicit TV_lista(TForm1& main);
    ~TV_lista() override;

    void FormShow();
    void fillConstructionList();
    // The element of line i (from 0) and its number; null when the line has none.
    elem* elementAtListIndex(int i, std::int32_t* number = nullptr) const;
    void highlightListedElement();
    void B_priClick();
    void B_antClick();
    void B_sigClick();
    void B_ultClick();
    void B_vertodoClick();
    void B_fontClick();
    void B_colfonClick();
    void ListBox1DblClick();
    void M_copiarClick();
    // What M_copiar puts on the clipboard: "n. text[: parents]" and a carriage return per line.
    QString listText() const;

    void remapElementPointers(const ElementPointerRemap& remap) override;
    void done(int result) override;

    int userPlaced = 0;
    elem* highlightedElement = nullptr;
    QStringList parentTexts;

    QListWidget* ListBox1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* M_copiar = nullptr;
    QToolButton* B_pri = nullptr;
    QToolButton* B_ant = nullptr;
    QToolButton* B_sig = nullptr;
    QToolButton* B_ult = nullptr;
    QToolButton* B_vertodo = nullptr;
    QToolButton* B_font = nullptr;
    QToolButton* B_colfon = nullptr;
    QPushButton* B_OK = nullptr;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyListLook();
    void selectLine(int line);
    void redrawAndPaint();

    TForm1& main_;
    int destroyedListener_ = 0;
};

// The window made at start-up, or null.
extern TV_lista* constructionListWindow;

// The window shown modally over the main window (the move tool chosen first); ModalResultOk when
// it closed with OK.
std::int32_t runConstructionList(TForm1& main);
