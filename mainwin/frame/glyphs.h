// The pictures of the speed buttons, painted here from small vector descriptions rather than kept as
// image files: one line of drawing commands per glyph keeps all of them reviewable in one table and
// lets both sizes come from the same drawing.
#pragma once

#include <QColor>
#include <QPixmap>

#include <string_view>

// The glyph named `resource`: "BP" + number for the 18-pixel glyphs, the same name + "_23" for the
// 23-pixel ones, and a few named glyphs of the document and viewer bars ("LISTA", "PANCOM"...).
// An unknown name gives an empty (transparent) glyph of the size the name asks for.
QPixmap toolGlyph(std::string_view resource);

// Whether a glyph of that name is drawn here.
bool hasToolGlyph(std::string_view resource);

// The mark of a button that opens a palette: a small navy triangle with an outline in the button
// face colour in the glyph's lower-right corner.
void drawDropDownMark(QPixmap& glyph, const QColor& buttonFace);
