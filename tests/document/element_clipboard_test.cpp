// The element clipboard: what a copy takes along, how pastes land and stay independent, that the
// clipboard outlives its source, that an unsound list is refused, and the value text of a selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "document/element_clipboard.h"
#include "engine/texts/display_texts.h"
#include "engine/model/element_list.h"
#include "engine/texts/text_tables.h"

namespace {

// Builds small documents by hand, copies their selection into a clipboard and checks what a paste
// or the value text gives. Elements form a linked list in which parents stand before the elements
// built on them, and a copy takes the selection with whatever it depends on. A paste appends fresh
// copies, moved by the view corners and by the paste count of the target document. Copying must
// come before pasting, since it also resets those counts. The later tests skip the clipboard and
// turn selected elements straight into text.
class ElementClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The construction and text tables are filled before an element is allocated or a value
        // text is asked for.
        initConstructionTables();
        loadBuiltInTexts();
        documentList.clear();
        source = addDocument(0.0, 0.0);
        currentDocument = source;
    }
    void TearDown() override {
        clip.clear();
        // Cleared before the documents are freed, so the global never points to a destroyed one.
        currentDocument = nullptr;
        documentList.clear();
    }

    // The list owns the document through a unique_ptr, so the returned pointer stays valid when
    // the vector grows. The new document does not become the current one.
    static Documento_zema* addDocument(double viewLeft, double viewTop) {
        documentList.push_back(std::make_unique<Documento_zema>());
        Documento_zema* d = documentList.back().get();
        d->viewLeft = viewLeft;
        d->viewTop = viewTop;
        return d;
    }
    // Links e in at the end of the list. The kind is set here but the caller allocates the
    // element, so the two must match: code that meets KindTexto, for example, will treat it as a
    // TextElement.
    static elem* append(Documento_zema& d, elem* e, std::int32_t kind) {
        e->kind = kind;
        e->defined = 1;
        e->visible = VisibilityShown;
        if (d.firstElement) d.lastElement->nextElement = e;
        else d.firstElement = e;
        d.lastElement = e;
        return e;
    }
    static elem* point(Documento_zema& d, double x, double y) {
        elem* p = append(d, allocateElem(), KindPuntoLibre);
        p->x = x;
        p->y = y;
        return p;
    }
    // Both parents must already be in the list, as a copy refuses a list in which they come later.
    static elem* twoParents(Documento_zema& d, std::int32_t kind, elem* a, elem* b) {
        elem* e = append(d, allocateElem(), kind);
        e->parent1 = a;
        e->parent2 = b;
        return e;
    }
    static std::vector<elem*> elements(elem* head) {
        std::vector<elem*> out;
        for (elem* e = head; e; e = e->nextElement) out.push_back(e);
        return out;
    }
    static std::vector<elem*> elements(const Documento_zema& d) { return elements(d.firstElement); }

    ElementClipboard clip;
    // Not owned: documentList holds the document, and the pointer is dead once that entry is
    // erased.
    Documento_zema* source = nullptr;
};

TEST_F(ElementClipboardTest, AMidpointTakesItsPointsAlongHidden) {
    elem* a = point(*source, 1, 2);
    elem* b = point(*source, 5, 6);
    point(*source, 9, 9);  // unrelated
    elem* m = twoParents(*source, KindPuntoMedio, a, b);
    m->selected = 1;

    // The result counts the copied elements: the midpoint and its two points, but not the
    // unrelated point.
    EXPECT_EQ(copySelectionToClipboard(clip, *source), 3);
    const std::vector<elem*> c = elements(clip.clipboardFirst);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(clip.clipboardLast, c[2]);
    // The points were not selected themselves; they come along so that the midpoint can be
    // computed, and are hidden so that no extra points appear.
    EXPECT_EQ(c[0]->visible, VisibilityHidden);
    EXPECT_EQ(c[1]->visible, VisibilityHidden);
    EXPECT_EQ(c[2]->visible, VisibilityShown);
    // Links inside the clipboard lead to the copies and not to the source elements, which may be
    // gone by the time of the paste.
    EXPECT_EQ(c[2]->parent1, c[0]);
    EXPECT_EQ(c[2]->parent2, c[1]);
    // The source is left as it was: still shown, still selected, its links untouched.
    EXPECT_EQ(a->visible, VisibilityShown);
    EXPECT_EQ(m->selected, 1);
    EXPECT_EQ(m->parent1, a);
}

TEST_F(ElementClipboardTest, PastedMidpointKeepsOnlyItselfSelected) {
    elem* a = point(*source, 1, 2);
    elem* b = point(*source, 5, 6);
    twoParents(*source, KindPuntoMedio, a, b)->selected = 1;
    copySelectionToClipboard(clip, *source);
    Documento_zema* other = addDocument(0, 0);
    elem* other0 = point(*other, 0, 0);
    other0->selected = 1;

    elem* first = pasteClipboard(clip, *other);
    const std::vector<elem*> all = elements(*other);
    ASSERT_EQ(all.size(), 4u);
    // The paste returns its first new element, here a hidden parent, and not the one that ends up
    // selected.
    EXPECT_EQ(first, all[1]);
    EXPECT_EQ(other->lastElement, all[3]);
    EXPECT_EQ(all[0]->selected, 0);  // what was selected before is not any more
    EXPECT_EQ(all[1]->selected, 0);
    EXPECT_EQ(all[2]->selected, 0);
    EXPECT_EQ(all[3]->selected, 1);
    EXPECT_EQ(all[3]->parent1, all[1]);
    EXPECT_EQ(all[3]->parent2, all[2]);
}

TEST_F(ElementClipboardTest, PastesIntoTheCopiedDocumentStartOneStepAway) {
    source->viewLeft = -10;
    source->viewTop = 30;
    elem* a = point(*source, 1, 2);
    elem* b = point(*source, 5, 6);
    elem* s = twoParents(*source, KindSegmento, a, b);
    // With all three selected, the points are copied as shown elements and a paste selects them
    // too.
    a->selected = b->selected = s->selected = 1;
    copySelectionToClipboard(clip, *source);

    pasteClipboard(clip, *source);
    pasteClipboard(clip, *source);
    const std::vector<elem*> all = elements(*source);
    ASSERT_EQ(all.size(), 9u);
    // 20 and 40 units right and down: this document's count was set to 1 by the copy.
    EXPECT_DOUBLE_EQ(all[3]->x, 21);
    EXPECT_DOUBLE_EQ(all[3]->y, -18);
    EXPECT_DOUBLE_EQ(all[7]->x, 45);
    EXPECT_DOUBLE_EQ(all[7]->y, -34);
    // Two independent copies, each built on its own points.
    EXPECT_EQ(all[5]->parent1, all[3]);
    EXPECT_EQ(all[5]->parent2, all[4]);
    EXPECT_EQ(all[8]->parent1, all[6]);
    EXPECT_EQ(all[8]->parent2, all[7]);
    EXPECT_DOUBLE_EQ(a->x, 1);  // the original did not move
    // The copy set the count to 1 and the two pastes raised it to 3, so a third paste would land
    // 60 units away.
    EXPECT_EQ(source->pasteCount, 3);
    // Only the last paste is selected.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(all[i]->selected, 0) << i;
    for (std::size_t i = 6; i < 9; ++i) EXPECT_EQ(all[i]->selected, 1) << i;
}

TEST_F(ElementClipboardTest, PastesIntoAnotherDocumentKeepTheirPlaceRelativeToTheViewCorner) {
    Documento_zema* other = addDocument(100, 50);
    other->pasteCount = 7;  // left over from an earlier copy: a new copy restarts it
    source->viewLeft = 10;
    source->viewTop = 20;
    point(*source, 15, 12)->selected = 1;
    copySelectionToClipboard(clip, *source);
    // From 0 the first paste lands at the same distance from the view corner as in the source; the
    // source starts at 1, so that its first paste does not cover the original.
    EXPECT_EQ(other->pasteCount, 0);
    EXPECT_EQ(source->pasteCount, 1);

    // Relative to the corner (5, -8); then 0, 20, 40 units right and down.
    const double expected[3][2] = {{105, 42}, {125, 22}, {145, 2}};
    for (const auto& p : expected) {
        elem* pasted = pasteClipboard(clip, *other);
        ASSERT_NE(pasted, nullptr);
        EXPECT_DOUBLE_EQ(pasted->x, p[0]);
        EXPECT_DOUBLE_EQ(pasted->y, p[1]);
    }
}

TEST_F(ElementClipboardTest, TheClipboardOutlivesItsSourceDocument) {
    elem* a = point(*source, 1, 2);
    elem* b = point(*source, 5, 6);
    twoParents(*source, KindSegmento, a, b)->selected = 1;
    copySelectionToClipboard(clip, *source);
    Documento_zema* other = addDocument(0, 0);
    // The current document is switched first, because the next line frees the one it pointed to.
    // From then on source, a and b must not be used.
    currentDocument = other;
    documentList.erase(documentList.begin());  // the source is closed and freed

    pasteClipboard(clip, *other);
    const std::vector<elem*> all = elements(*other);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2]->parent1, all[0]);
    EXPECT_EQ(all[2]->parent2, all[1]);
    EXPECT_DOUBLE_EQ(all[1]->x, 5);
}

TEST_F(ElementClipboardTest, CopyingNothingEmptiesTheClipboard) {
    point(*source, 1, 2)->selected = 1;
    copySelectionToClipboard(clip, *source);
    ASSERT_FALSE(clip.empty());
    source->firstElement->selected = 0;
    // A copy without a selection does not keep the earlier content: the clipboard is emptied, and
    // a paste then returns null and adds nothing.
    EXPECT_EQ(copySelectionToClipboard(clip, *source), 0);
    EXPECT_TRUE(clip.empty());
    EXPECT_EQ(pasteClipboard(clip, *source), nullptr);
    EXPECT_EQ(elements(*source).size(), 1u);
}

TEST_F(ElementClipboardTest, ColourDriversAndInternalElementsComeAlong) {
    elem* a = point(*source, 0, 0);
    a->visible = VisibilityInternal;
    elem* b = point(*source, 3, 4);
    elem* s = twoParents(*source, KindSegmento, a, b);
    elem* driver = append(*source, allocateElem(), KindLongitudSegmento);
    driver->parent1 = s;
    point(*source, 7, 7);  // unrelated
    elem* c = point(*source, 9, 9);
    c->colourDriver = driver;
    c->selected = 1;

    // Dependencies are followed through several steps: c needs its colour driver, the driver needs
    // the segment, and the segment needs a and b. That makes five, without the unrelated point.
    ASSERT_EQ(copySelectionToClipboard(clip, *source), 5);
    const std::vector<elem*> copied = elements(clip.clipboardFirst);
    // An internal element keeps its own state and is not turned into a hidden one.
    EXPECT_EQ(copied[0]->visible, VisibilityInternal);
    // The copies keep the order of the source: a, b, the segment, the driver, c.
    EXPECT_EQ(copied[4]->colourDriver, copied[3]);
    EXPECT_EQ(copied[3]->parent1, copied[2]);

    Documento_zema* other = addDocument(0, 0);
    pasteClipboard(clip, *other);
    // An internal element is never picked, so it is not selected either.
    EXPECT_EQ(other->firstElement->selected, 0);
    EXPECT_EQ(other->lastElement->selected, 1);
}

TEST_F(ElementClipboardTest, AHiddenSelectedElementIsCopiedHidden) {
    elem* p = point(*source, 1, 1);
    p->visible = VisibilityHidden;
    p->selected = 1;
    copySelectionToClipboard(clip, *source);
    ASSERT_FALSE(clip.empty());
    EXPECT_EQ(clip.clipboardFirst->visible, VisibilityHidden);
    // A hidden element stays unselected after the paste, although it was selected when copied.
    EXPECT_EQ(pasteClipboard(clip, *source)->selected, 0);
}

TEST_F(ElementClipboardTest, AnUnsoundListIsNotTakenIntoTheClipboard) {
    elem* m = append(*source, allocateElem(), KindPuntoMedio);
    elem* a = point(*source, 1, 2);
    elem* b = point(*source, 5, 6);
    m->parent1 = a;  // parents after the element that uses them
    m->parent2 = b;
    m->selected = 1;
    // The midpoint stands first in the list and its points after it, so the copy gives up as a
    // whole: it returns 0 and leaves nothing half copied.
    EXPECT_EQ(copySelectionToClipboard(clip, *source), 0);
    EXPECT_TRUE(clip.empty());
}

// ---- Value text --------------------------------------------------------------------------------

TEST_F(ElementClipboardTest, ValueTextJoinsPiecesWithCarriageReturns) {
    elem* n = append(*source, allocateElem(), KindLongitudSegmento);
    n->mode = ValueValid;
    n->decimals = 2;
    n->x = 1234.5;
    n->selected = 1;
    elem* u = append(*source, allocateElem(), KindLongitudSegmento);
    u->mode = ValueUndefined;
    u->selected = 1;
    elem* notSelected = append(*source, allocateElem(), KindLongitudSegmento);
    notSelected->mode = ValueValid;
    notSelected->x = 7;
    auto* t = static_cast<TextElement*>(append(*source, allocateTextElement(2, 1), KindTexto));
    t->lines = {"first", "second"};
    // For a text, mode is the number of lines, so it must agree with the two lines set above.
    t->mode = 2;
    t->selected = 1;
    point(*source, 1, 1)->selected = 1;  // no value
    // Pieces follow list order and end with a carriage return, the last one too. The value has its
    // two decimals, the undefined one gives a phrase, the text gives one piece per line, and the
    // point adds nothing.
    EXPECT_EQ(selectedValuesText(source->firstElement), "1234.50\rno existente\rfirst\rsecond\r");
}

TEST_F(ElementClipboardTest, ValueTextDoesNotFollowTheProcessLocale) {
    elem* n = append(*source, allocateElem(), KindLongitudSegmento);
    n->mode = ValueValid;
    n->decimals = 3;
    n->x = -0.25;
    n->selected = 1;
    elem* big = append(*source, allocateElem(), KindLongitudSegmento);
    big->mode = ValueValid;
    big->x = 2.5e8;
    big->selected = 1;
    // setlocale returns a pointer to storage that later calls may overwrite, so the name is copied
    // before the locale is changed.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    bool commaLocale = false;
    // These locales write a decimal comma, and the first one installed is enough. With none
    // installed the checks still run, but cannot show that the locale is ignored.
    for (const char* name : {"de_DE.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name)) {
            commaLocale = true;
            break;
        }
    // Must be made while the comma locale is still active; the locale is restored before the
    // checks, so a failure cannot carry it into other tests.
    const std::string text = selectedValuesText(source->firstElement);
    std::setlocale(LC_ALL, saved.c_str());
    if (!commaLocale) std::printf("(no comma locale installed: checked in the C locale)\n");
    EXPECT_EQ(text.substr(0, 7), "-0.250\r");
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    EXPECT_NE(text.find("2.5e+08"), std::string::npos) << text;
}

TEST_F(ElementClipboardTest, TableRowsShowEmptyCellsAsADash) {
    auto* t = static_cast<TableElement*>(append(*source, allocateTableElement(2), KindTabla));
    t->columnCount = 2;
    t->rowCount = 2;
    t->decimals = 1;
    // Values are stored column by column with TableRows places per column, so row r of column c is
    // at c * TableRows + r, and the second column starts at TableRows however few rows are in use.
    t->tableValues.assign(2 * TableRows, 0.0);
    t->tableValues[0] = 1.25;
    // An infinite value marks a cell without a number, which the text shows as a dash.
    t->tableValues[1] = INFINITY;
    t->tableValues[TableRows] = -3;
    t->tableValues[TableRows + 1] = 4;
    t->selected = 1;
    // Cells are written row by row although they are stored by column. 1.25 is exact in binary and
    // lies halfway, so one decimal rounds it to the even 1.2.
    EXPECT_EQ(selectedValuesText(source->firstElement), "1.2  -3.0  \r -  4.0  \r");
}

TEST_F(ElementClipboardTest, ATableWithMoreRowsThanItHoldsIsCutToItsCapacity) {
    auto* t = static_cast<TableElement*>(append(*source, allocateTableElement(1), KindTabla));
    t->columnCount = 1;
    t->rowCount = 5000;  // as a damaged file could give it
    t->tableValues.assign(TableRows, 1.0);
    t->selected = 1;
    const std::string text = selectedValuesText(source->firstElement);
    // One carriage return ends each row, so their number is the number of rows written. The values
    // end after TableRows entries, and reading on towards 5000 would leave the vector.
    EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\r')), TableRows);
}

TEST_F(ElementClipboardTest, CoordinatesChecksButtonsLabelsAndFunctions) {
    auto* c = static_cast<CoordinatesElement*>(append(*source, allocateCoordinatesElement(), KindCoordenadasPunto));
    // The two coordinate parts are set up before their modes, links and values are filled in
    // below.
    initCoordinateParts(c);
    c->decimals = 1;
    c->xPart.mode = c->yPart.mode = ValueValid;
    c->xPart.parent2 = c->yPart.parent2 = c;
    c->xPart.x = 2;
    c->yPart.x = -1.5;
    c->selected = 1;
    auto* check = static_cast<comprop*>(append(*source, allocateComprop(), KindComprobadorParalelismo));
    check->trueText = "son paralelas";
    check->falseText = "no son paralelas";
    // Mode picks the sentence of a check: 1 gives trueText, and 0, as in check2, gives falseText.
    check->mode = 1;
    check->selected = 1;
    auto* check2 = static_cast<comprop*>(append(*source, allocateComprop(), KindComprobadorParalelismo));
    check2->trueText = "si";
    check2->falseText = "no";
    check2->mode = 0;
    check2->selected = 1;
    auto* button = static_cast<boton*>(append(*source, allocateBoton(0), KindBotonOcultarVer));
    button->caption = "Ver";
    button->selected = 1;
    auto* label = static_cast<nombre*>(append(*source, allocateNombre(), KindNombre));
    label->labelText = "d =";
    label->selected = 1;
    auto* named = static_cast<funcion*>(append(*source, allocateFuncion(0, 1, 1), KindFuncion));
    named->expressionText = "x*x";
    // A function with a label adds nothing of its own; the label is selected too and gives "d ="
    // once.
    named->label = label;
    named->selected = 1;
    auto* unnamed = static_cast<funcion*>(append(*source, allocateFuncion(0, 1, 1), KindFuncion));
    unnamed->expressionText = "x*x";
    unnamed->selected = 1;
    // The expected text is taken from the display function, so this checks that the unnamed
    // function is included and not how its expression is written.
    const std::string expression = expressionDisplayText(unnamed);
    EXPECT_EQ(selectedValuesText(source->firstElement),
              "2.0  -1.5\rson paralelas\rno\rVer\rd =\r" + expression + "\r");
}

}  // namespace
