// The language window and the "Idioma..." command.
#include "dialogs/vidioma.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/options_launch.h"
#include "dialogs/window_helpers.h"
#include "document/language_file.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/commands/dialog_port.h"

TV_selidioma::TV_selidioma(QWidget* owner, const std::vector<std::string>& names) : QDialog(owner) {
    setObjectName(QStringLiteral("TV_selidioma"));
    // Not from the text tables: the user reads this before any language is chosen.
    setWindowTitle(QStringLiteral("ZEMA - Language"));
    // At the first start the splash stays on top while the window asks: above it, not under it.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    for (const std::string& name : names) ListBox1->addItem(QString::fromStdString(name));
    // Enter is decided in keyPressEvent, not by a default button.
    QHBoxLayout* buttons = okCancelRow(this, Button1, "Button1", Button2, "Button2", false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addLayout(buttons);
    resize(260, 240);
    connect(Button1, &QPushButton::clicked, this, &TV_selidioma::Button1Click);
    connect(Button2, &QPushButton::clicked, this, [this] { done(ResultCancel); });
}

void TV_selidioma::Button1Click() {
    if (ListBox1->currentItem() && ListBox1->currentItem()->isSelected()) done(ResultOk);
}

std::string TV_selidioma::selectedName() const {
    const QListWidgetItem* item = ListBox1->currentItem();
    return item && item->isSelected() ? item->text().toStdString() : std::string();
}

void TV_selidioma::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: done(ResultCancel); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: Button1Click(); return;
    default: QDialog::keyPressEvent(event);
    }
}

std::string pickLanguageInWindow(QWidget* owner, const std::vector<std::string>& names) {
    TV_selidioma window(owner, names);
    if (owner) centerOverControl(window, *owner);
    if (dialogPort().runModal(window) != TV_selidioma::ResultOk) return {};
    return window.selectedName();
}

void announceLanguageChange() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w, &change);
    }
}

int runLanguageWindow(TForm1& form) {
    LanguageChoiceHooks hooks;
    hooks.pickLanguage = [&form](const std::vector<std::string>& names) { return pickLanguageInWindow(&form, names); };
    hooks.showInformation = [&form](std::int32_t id) { showZemaMessage(&form, id, MessageIcon::Information); };
    // No `terminate` here: ending from the menu would skip the save questions of the documents.
    const int loaded = applyChosenLanguage(chooseLanguage(hooks));
    if (loaded) {
        form.applyTextsToControls();
        form.updateCaption();
        announceLanguageChange();
    }
    // The move tool's prompt, in the language now loaded.
    form.selectTool(ToolSel, form.Sel);
    return loaded;
}
