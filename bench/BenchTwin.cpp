// The bare twins of the panel for roder_bench_probe: the same windows at the same sizes, with
// the same kinds of controls at the same places, in the same fonts and with the same texts,
// made of plain Qt widgets from the description that `roder_bench_child --child=describe`
// wrote. Like the panel, it makes its windows hidden at start and shows the intro for three
// seconds, then the welcome window; its mode button shows the panel, each page button makes a
// fresh page in the host and deletes the one before, and the same spots of two pages open the
// separate windows. No styling, no file access: what plain Qt costs for the same screens.
// With --pictures it also shows the same pictures at the same places, each decoded from its
// PNG file at start, before the first window shows; without, none.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <map>
#include <memory>
#include <thread>

#include "Description.h"

namespace {

using bench::TControlDesc;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A decoded picture, drawn as it is.
class TPicture : public QWidget {
public:
    TPicture(const QImage* image, QWidget* parent) : QWidget(parent), m_image(image)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(rect(), *m_image); }

private:
    const QImage* m_image;
};

class TTwin : public QObject {
public:
    TTwin(bench::TDescription d, bool pictures) : m_d(std::move(d))
    {
        // The intro's picture is decoded before the intro shows, the others behind it, each
        // before its window can show.
        if (pictures) {
            for (const bench::TPictureDesc& p : m_d.pictures)
                m_images[p.file]; // the decoding thread fills them in, never adds one
            Decode(true);
        }
        for (const bench::TBoxDesc& w : m_d.windows) {
            auto* window = new QWidget;
            window->setWindowTitle(Q(w.title));
            window->setFixedSize(w.w, w.h);
            Fill(window, w.name);
            m_windows[w.name] = window;
        }
        if (QWidget* panel = Window("Form2")) {
            m_host = new QFrame(panel);
            m_host->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            m_host->setGeometry(m_d.hostX, m_d.hostY, m_d.hostW, m_d.hostH);
        }
        QWidget* welcome = Window("Form1");
        if (QWidget* intro = Window("Form3")) {
            intro->show();
            if (pictures)
                m_decoding = std::thread([this] { Decode(false); });
            QTimer::singleShot(3000, intro, [this, intro, welcome] {
                if (m_decoding.joinable())
                    m_decoding.join();
                intro->hide();
                if (welcome)
                    welcome->show();
            });
        } else if (welcome) {
            welcome->show();
        }
    }
    ~TTwin() override
    {
        if (m_decoding.joinable())
            m_decoding.join();
        for (auto& [name, window] : m_windows)
            delete window;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto it = m_opens.find(watched);
        if (it != m_opens.end() && event->type() == QEvent::MouseButtonDblClick) {
            Open(it->second);
            return true;
        }
        return false;
    }

private:
    // The intro's pictures, or all the others.
    void Decode(bool intro)
    {
        for (const bench::TPictureDesc& p : m_d.pictures)
            if ((p.owner == "Form3") == intro)
                m_images.at(p.file) = QImage(Q(p.file)).convertToFormat(QImage::Format_RGB32);
    }

    QWidget* Window(const std::string& name) const
    {
        const auto it = m_windows.find(name);
        return it == m_windows.end() ? nullptr : it->second;
    }

    void Open(const std::string& target)
    {
        if (QWidget* window = Window(target)) {
            if (target == "Form2")
                if (QWidget* welcome = Window("Form1"))
                    welcome->hide();
            window->show();
            window->activateWindow();
            return;
        }
        // A page: a fresh one in the host, the one before it deleted.
        auto* page = new QWidget(m_host);
        page->setAutoFillBackground(true);
        page->setGeometry(0, 0, m_host->width(), m_host->height());
        Fill(page, target);
        page->show();
        page->setFocus();
        delete m_page.data();
        m_page = page;
    }

    void Fill(QWidget* owner, const std::string& name)
    {
        for (const bench::TPictureDesc& p : m_d.pictures) {
            const auto image = m_images.find(p.file);
            if (p.owner != name || image == m_images.end())
                continue;
            auto* picture = new TPicture(&image->second, owner);
            picture->setGeometry(p.x, p.y, p.w, p.h);
        }
        for (const TControlDesc& c : m_d.controls) {
            if (c.owner != name)
                continue;
            QWidget* w = Make(c, owner);
            if (!w)
                continue;
            w->setGeometry(c.x, c.y, c.w, c.h);
            QFont font(Q(c.family));
            font.setPixelSize(std::max(1, c.pixels));
            font.setBold(c.bold);
            font.setItalic(c.italic);
            w->setFont(font);
            if (c.opens == "-")
                continue;
            const std::string target = c.opens;
            if (c.how == "click") {
                if (auto* button = qobject_cast<QPushButton*>(w))
                    connect(button, &QPushButton::clicked, this, [this, target] { Open(target); });
            } else {
                w->installEventFilter(this);
                m_opens[w] = target;
            }
        }
    }

    static QWidget* Make(const TControlDesc& c, QWidget* owner)
    {
        QStringList items;
        for (const std::string& item : c.items)
            items << Q(item);
        switch (c.kind) {
        case TControlDesc::Button:
            return new QPushButton(Q(c.text), owner);
        case TControlDesc::Check:
            return new QCheckBox(Q(c.text), owner);
        case TControlDesc::Label:
            return new QLabel(Q(c.text), owner);
        case TControlDesc::Combo: {
            auto* combo = new QComboBox(owner);
            combo->setEditable(c.typing);
            combo->addItems(items);
            return combo;
        }
        case TControlDesc::Spin:
            return new QSpinBox(owner);
        case TControlDesc::DoubleSpin:
            return new QDoubleSpinBox(owner);
        case TControlDesc::Slider:
            return new QSlider(Qt::Horizontal, owner);
        case TControlDesc::Line:
            return new QLineEdit(Q(c.text), owner);
        case TControlDesc::Text: {
            auto* text = new QPlainTextEdit(Q(c.text), owner);
            text->setReadOnly(true);
            return text;
        }
        case TControlDesc::Spot:
            return new QWidget(owner);
        case TControlDesc::Menu: {
            auto* menu = new QMenuBar(owner);
            menu->setNativeMenuBar(false);
            menu->addAction(Q(c.text));
            return menu;
        }
        }
        return nullptr;
    }

    bench::TDescription m_d;
    std::map<std::string, QWidget*> m_windows;
    std::map<QObject*, std::string> m_opens;
    std::map<std::string, QImage> m_images; // by file
    std::thread m_decoding;
    QFrame* m_host = nullptr;
    QPointer<QWidget> m_page;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    TTwin twin(bench::ReadDescription(argv[1]), argc > 2 && std::string(argv[2]) == "--pictures");
    return QApplication::exec();
}
