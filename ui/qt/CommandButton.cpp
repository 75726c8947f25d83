#include "CommandButton.h"

#include <QDataStream>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

// Normal, pressed, focused, hovered and their mixes: more than a button
// shows in a session, and each look is a few tens of kilobytes.
constexpr std::size_t MaxLooks = 8;

// The widget whose background shows around the bevel's rounded corners.
const QWidget& Beneath(const QWidget& button) {
    return button.parentWidget() ? *button.parentWidget() : button;
}

// Everything the drawing depends on: a new caption, state, palette, font or
// style gives a new key, and the look kept for the old one ages out.
QByteArray LookKey(const QStyleOptionButton& option, const QWidget& button, qreal ratio) {
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << static_cast<quint32>(option.state) << static_cast<quint32>(option.features)
        << option.rect.size() << option.text << option.icon.cacheKey() << option.iconSize
        << button.palette().cacheKey() << Beneath(button).palette().cacheKey()
        << button.font().key() << ratio
        << static_cast<quint64>(reinterpret_cast<quintptr>(button.style()));
    return key;
}

} // namespace

TCommandButton::TCommandButton(TControlId id, QWidget* parent) : QPushButton(parent), m_id(id) {
    // No button of the window is a default button: Enter in a field presses none.
    setAutoDefault(false);
    setDefault(false);
    // The kept look includes the background beneath the bevel's rounded corners.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCommandButton::keyPressEvent(QKeyEvent* event) {
    // Outside a dialog Qt clicks a focused button on Space only.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TCommandButton::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QByteArray key = LookKey(option, *this, devicePixelRatioF());
    auto look = std::find_if(m_looks.begin(), m_looks.end(),
                             [&](const TLook& kept) { return kept.Key == key; });
    if (look == m_looks.end()) {
        if (m_looks.size() == MaxLooks)
            m_looks.erase(m_looks.begin());
        m_looks.push_back({key, Draw(option)});
        look = m_looks.end() - 1;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, look->Picture);
}

QPixmap TCommandButton::Draw(const QStyleOptionButton& option) const {
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(size() * ratio);
    picture.setDevicePixelRatio(ratio);
    const QWidget& beneath = Beneath(*this);
    picture.fill(beneath.palette().color(beneath.backgroundRole()));
    QStylePainter painter(&picture, const_cast<TCommandButton*>(this));
    painter.drawControl(QStyle::CE_PushButton, option);
    return picture;
}
