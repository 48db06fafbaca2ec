// A label that answers a click: the font preview of the fonts dialog and the links of the About box.
#pragma once

#include <QLabel>

class ClickableLabel final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
