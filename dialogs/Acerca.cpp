// The About box. The system line and the memory come from Qt's system information and the kernel's
// /proc/meminfo; amounts are 64-bit, so machines beyond 4 GB show their real size.
#include "dialogs/Acerca.h"

#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

#include <sys/sysinfo.h>

#include <charconv>
#include <string>

#include "dialogs/clickable_label.h"
#include "dialogs/p_inicio.h"
#include "dialogs/window_helpers.h"
#include "document/language_file.h"
#include "document/program_info.h"
#include "document/qt/help.h"
#include "document/text_scrambler.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/frame/cursors.h"

namespace {

// "mailto:zema@example.org", scrambled.
constexpr char ScrambledMailLink[] =
    "\x65\x6B\x6C\x29\x63\x65\x6D\x68\x5F\x71\x62\x3B\x5F\x66\x62\x75\x38\x68\x71\x67\x67\x5A\x6A";

// Shared by the drawn background and by the fill behind it in paintEvent, so both show the same
// grey.
constexpr QColor Silver(192, 192, 192);

// The number after "key:" on its line of /proc/meminfo, in kB.
std::optional<std::uint64_t> memInfoValue(std::string_view text, std::string_view key) {
    // Walks the text line by line. A last line without a newline ends at the end of the text; "at"
    // then lies one past it, which ends the loop.
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // The colon must follow the key directly, so a longer name that merely begins with the key
        // does not match. The size test comes first because it makes reading line[key.size()]
        // valid.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':') continue;
        std::size_t p = key.size() + 1;
        while (p < line.size() && line[p] == ' ') ++p;
        std::uint64_t value = 0;
        const auto [next, error] = std::from_chars(line.data() + p, line.data() + line.size(), value);
        // from_chars stops at the first character that is not a digit, so "MemTotal:   16384 kB"
        // gives 16384 and the unit is ignored. A matching line with no digits, or with a number
        // too large for 64 bits, ends the search without a value.
        if (error != std::errc() || next == line.data() + p) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

QString decimal(std::uint64_t n) { return QString::fromStdString(std::to_string(n)); }

QPixmap drawAboutBackground() {
    QPixmap picture(420, 300);
    picture.fill(Silver);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(168, 168, 168), 2));
    // The circle spans x 260 to 400 and y 140 to 280. The first line is the diagonal of that
    // square, through the centre (330, 210); the second touches the circle at its lowest point,
    // (330, 280).
    p.drawEllipse(QPointF(330, 210), 70, 70);
    p.drawLine(QPointF(260, 280), QPointF(400, 140));
    p.drawLine(QPointF(260, 280), QPointF(400, 280));
    return picture;
}

}  // namespace

std::optional<PhysicalMemory> parseMemInfo(std::string_view text) {
    const std::optional<std::uint64_t> total = memInfoValue(text, "MemTotal");
    if (!total) return std::nullopt;
    // Only the total is required: with neither MemAvailable nor MemFree, the free amount is
    // reported as 0.
    std::optional<std::uint64_t> available = memInfoValue(text, "MemAvailable");
    if (!available) available = memInfoValue(text, "MemFree");
    return PhysicalMemory{available.value_or(0), *total};
}

std::optional<PhysicalMemory> readPhysicalMemory() {
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        const QByteArray text = meminfo.readAll();
        if (auto m = parseMemInfo(std::string_view(text.constData(), static_cast<std::size_t>(text.size())))) return m;
    }
    // Reached when the file can't be opened or holds no usable total. The word "struct" is needed
    // because the function sysinfo hides the type of the same name.
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return std::nullopt;
    // The amounts are counted in units of mem_unit bytes, with 0 taken as 1. Multiplying before
    // dividing keeps small units from rounding to 0: 4194304 units of 4096 bytes give 16777216 kB.
    const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    return PhysicalMemory{static_cast<std::uint64_t>(info.freeram) * unit / 1024,
                          static_cast<std::uint64_t>(info.totalram) * unit / 1024};
}

QString memoryLabelText(const PhysicalMemory& memory) {
    // No spaces are added here, so any spacing around the numbers has to be part of the language
    // texts.
    return decimal(memory.freeKb) + QString::fromStdString(aboutBoxTexts.freeMemoryText) + decimal(memory.totalKb) +
           QString::fromStdString(aboutBoxTexts.totalMemoryText);
}

QString systemVersionText() {
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + QLatin1Char(' ') +
           QSysInfo::kernelVersion() + QLatin1Char(')');
}

QString aboutWebLink() { return productWebAddress(); }

QString aboutMailLink() {
    // The length leaves out the literal's closing null, which would otherwise be unscrambled as
    // one more character.
    return QString::fromStdString(unscrambleText(std::string_view(ScrambledMailLink, sizeof ScrambledMailLink - 1)));
}

TAcerca::TAcerca(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TAcerca"));
    // An empty caption is taken to mean that the texts are not loaded yet. This has to come before
    // the labels, which copy their texts when they are built.
    if (aboutBoxTexts.caption.empty()) setLanguageDependentTexts();
    setWindowTitle(QString::fromStdString(aboutBoxTexts.caption));
    Label1 = new QLabel(QString::fromStdString(aboutBoxTexts.productLine), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Label1->setFont(big);
    Label2 = new QLabel(QString::fromStdString(aboutBoxTexts.description), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto link = [this](const char* name, const QString& target) {
        // The label shows the target without its scheme or trailing slash. It is display text
        // only: the click handlers fetch the full target again.
        auto* l = new ClickableLabel(QUrl(target).toDisplayString(QUrl::RemoveScheme | QUrl::StripTrailingSlash), this);
        l->setObjectName(QString::fromLatin1(name));
        QPalette blue = l->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        l->setPalette(blue);
        l->setCursor(programCursor(12));
        return l;
    };
    Label7 = link("Label7", aboutWebLink());
    Label9 = link("Label9", aboutMailLink());
    Lab_version = new QLabel(systemVersionText(), this);
    Lab_version->setObjectName(QStringLiteral("Lab_version"));
    Lab_memoria = new QLabel(this);
    Lab_memoria->setObjectName(QStringLiteral("Lab_memoria"));
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    // Both pictures are made once here, so that painting only has to choose between them.
    Image3 = drawAboutBackground();
    std::string major;
    std::string full;
    versionText(major, full);
    Image4 = drawSplashPicture(full);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    // The casts give the list a single element type, which the loop needs because the labels are
    // of different classes. The list order is the order from top to bottom.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label7),
                       static_cast<QWidget*>(Label9), static_cast<QWidget*>(Lab_version),
                       static_cast<QWidget*>(Lab_memoria)})
        layout->addWidget(w);
    layout->addStretch();
    layout->addWidget(Button1, 0, Qt::AlignRight);
    resize(420, 300);

    connect(Button1, &QPushButton::clicked, this, &TAcerca::Button1Click);
    connect(Label7, &ClickableLabel::clicked, this, &TAcerca::Label7Click);
    connect(Label9, &ClickableLabel::clicked, this, &TAcerca::Label9Click);
}

void TAcerca::showEvent(QShowEvent* event) {
    // Starts from the normal background even if the box was last hidden while the key was held.
    // The memory is read again at each showing, and the label stays empty if neither source
    // answers.
    alternativePicture = 0;
    const std::optional<PhysicalMemory> memory = readPhysicalMemory();
    Lab_memoria->setText(memory ? memoryLabelText(*memory) : QString());
    QDialog::showEvent(event);
}

void TAcerca::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Silver);
    // The picture is stretched to the current size of the box, so resizing leaves no uncovered
    // border.
    painter.drawPixmap(rect(), alternativePicture ? Image4 : Image3);
}

void TAcerca::keyPressEvent(QKeyEvent* event) {
    // Other modifiers held along with Ctrl don't matter. Once the alternative picture is up,
    // repeated presses go on to QDialog, as do keys such as Escape.
    if (event->key() == Qt::Key_B && (event->modifiers() & Qt::ControlModifier) && alternativePicture == 0) {
        alternativePicture = 1;
        update();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAcerca::keyReleaseEvent(QKeyEvent* event) {
    // The key isn't checked, so letting go of either Ctrl or B brings the normal background back.
    if (alternativePicture == 1) {
        alternativePicture = 0;
        update();
    }
    QDialog::keyReleaseEvent(event);
}

void TAcerca::Button1Click() { accept(); }
void TAcerca::Label7Click() { openUrlExternally(QUrl(aboutWebLink())); }
void TAcerca::Label9Click() { openUrlExternally(QUrl(aboutMailLink())); }

int runAboutBox(TForm1& form) {
    // The box lives on the stack although the form is its parent: it is destroyed on return and
    // takes itself off the form's child list, so the form won't delete it again.
    TAcerca box(&form);
    centerOverControl(box, form);
    return dialogPort().runModal(box);
}
