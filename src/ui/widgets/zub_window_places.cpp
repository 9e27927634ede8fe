#include "ui/widgets/zub_window_places.h"

#include "ui/widgets/ui_widgets_logging.h"
#include "ui/widgets/zub_form_utils.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <exception>

using namespace Qt::StringLiterals;

namespace
{

// The room a window may take: the available room of the screen its owner
// (or the window itself) is on.
QRect RoomFor(const QWidget &window, const QWidget *owner)
{
    QScreen *screen = owner != nullptr ? owner->screen() : window.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// Whether enough of the frame lies on one of the screens that exist to take
// hold of it (its title bar's height and a hundred pixels of its width).
bool OnSomeScreen(const QRect &frame)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(frame);
        if (common.width() >= std::min(100, frame.width()) && common.height() >= 20
            && common.top() == std::max(frame.top(), screen->availableGeometry().top()))
            return true;
    }
    return false;
}

// set on a window that opened at the place the user left it
constexpr const char *kRestored = "zubPlaceRestored";

class TWindowPlaces : public QObject
{
public:
    explicit TWindowPlaces(TWindowPlaceStore store)
        : QObject(qApp)
        , m_store(std::move(store))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide
            && event->type() != QEvent::Close)
            return false;
        if (!watched->isWidgetType() || event->spontaneous())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow())
            return false;
        const Qt::WindowType type = window->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            return false;
        // a window that frees what it keeps its settings in when it closes
        // (the main window) is kept before it does
        try {
            if (event->type() == QEvent::Show)
                Place(*window);
            else
                Keep(*window, event->type() == QEvent::Hide);
        } catch (const std::exception &e) {
            // a place that cannot be read or kept leaves the window as it is
            qCWarning(lcUiWidgets) << "window place of" << WindowPlaceKey(*window)
                                   << "not kept:" << e.what();
        }
        return false;
    }

private:
    // The window that a new window belongs to.
    static QWidget *OwnerOf(const QWidget &window)
    {
        if (window.parentWidget() != nullptr)
            return window.parentWidget()->window();
        QWidget *active = QApplication::activeWindow();
        if (active != nullptr && active != &window)
            return active;
        QWidget *main = GetMainForm();
        return main != &window ? main : nullptr;
    }

    void Place(QWidget &window)
    {
        if (m_placed.contains(&window))
            return;
        const bool isMain = &window == GetMainForm();
        QWidget *owner = isMain ? nullptr : OwnerOf(window);
        bool restored = false;
        if (m_store.Read) {
            const QByteArray kept = m_store.Read(WindowPlaceKey(window));
            const QRect before = window.geometry();
            if (!kept.isEmpty() && window.restoreGeometry(kept)) {
                    restored = OnSomeScreen(window.frameGeometry());
                if (!restored)
                    window.setGeometry(before);
                window.setProperty(kRestored, restored);
            }
        }
        if (!restored && owner != nullptr && owner->isVisible()) {
            const QRect over(owner->mapToGlobal(QPoint(0, 0)), owner->size());
            MoveWindowCentred(&window, over);
        }
        // the main window keeps the size the program gives it on a first start
        if (!restored && !isMain)
            KeepWindowInside(window, RoomFor(window, owner));
        m_placed.insert(&window, QRect());
        // what the window does itself when it shows (a size of its own) is
        // not the user's: the place counts once the window is shown
        QPointer<QWidget> shown(&window);
        QTimer::singleShot(0, this, [this, shown] {
            if (shown && m_placed.contains(shown.data()))
                m_placed[shown.data()] = shown->geometry();
        });
        connect(&window, &QObject::destroyed, this,
            [this, w = &window] { m_placed.remove(w); }, Qt::UniqueConnection);
    }

    // A few pixels are the window system's frame settling after the window
    // showed, not a move of the user's.
    static bool MovedOrSized(const QRect &before, const QRect &now)
    {
        constexpr int kSettle = 8;
        return std::abs(now.x() - before.x()) > kSettle || std::abs(now.y() - before.y()) > kSettle
            || std::abs(now.width() - before.width()) > kSettle
            || std::abs(now.height() - before.height()) > kSettle;
    }

    void Keep(QWidget &window, bool hidden)
    {
        const auto found = m_placed.find(&window);
        if (found == m_placed.end())
            return;
        const QRect shownAt = *found;
        // kept only when the user moved or sized it
        if (m_store.Write && !shownAt.isNull() && MovedOrSized(shownAt, window.geometry())) {
            m_store.Write(WindowPlaceKey(window), window.saveGeometry());
            *found = window.geometry();
        }
        if (hidden)
            m_placed.erase(found);
    }

public:
    // The window's present geometry is the program's own, not the user's.
    void SetByProgram(QWidget &window)
    {
        const auto found = m_placed.find(&window);
        if (found != m_placed.end() && !found->isNull())
            *found = window.geometry();
    }

private:
    TWindowPlaceStore m_store;
    // the windows shown now, with their geometry once they were shown
    QHash<QWidget *, QRect> m_placed;
};

} // namespace

namespace
{

QPointer<TWindowPlaces> &InstalledPlaces()
{
    static QPointer<TWindowPlaces> installed;
    return installed;
}

} // namespace

void InstallWindowPlaces(TWindowPlaceStore store)
{
    if (InstalledPlaces() == nullptr)
        InstalledPlaces() = new TWindowPlaces(std::move(store));
}

void WindowPlacedByProgram(QWidget &window)
{
    if (TWindowPlaces *places = InstalledPlaces())
        places->SetByProgram(window);
}

bool OpenedAtKeptPlace(const QWidget &window)
{
    return window.property(kRestored).toBool();
}

QString WindowPlaceKey(const QWidget &window)
{
    return window.objectName().isEmpty() ? QString::fromLatin1(window.metaObject()->className())
                                         : window.objectName();
}

void KeepWindowInside(QWidget &window, const QRect &area)
{
    if (area.isEmpty())
        return;
    QRect frame = window.frameGeometry();
    const QSize margins = frame.size() - window.size();
    if (frame.width() > area.width() || frame.height() > area.height()) {
        window.resize(std::min(frame.width(), area.width()) - margins.width(),
            std::min(frame.height(), area.height()) - margins.height());
        frame = window.frameGeometry();
    }
    // a window larger than the room (its least size) keeps its top left corner inside
    const int left = std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1));
    const int top = std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1));
    if (left != frame.left() || top != frame.top())
        window.move(left, top);
}
