#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

// Follows a store while a widget is on screen: it subscribes as the widget shows, which hands the
// widget the state of that moment, and unsubscribes as it hides, so that a window put away costs
// a dispatch nothing. The widget's own showEvent runs after the state has arrived. Declare it
// after everything its subscriber uses, so that it goes first.
template <typename Store>
class WhileShownSubscription : public QObject {
public:
    using SubscriptionId = typename Store::SubscriptionId;
    using Subscribe = std::function<SubscriptionId(Store&)>;

    WhileShownSubscription(QWidget& widget, Subscribe subscribe)
        : m_widget(widget)
        , m_subscribe(std::move(subscribe))
    {
        widget.installEventFilter(this);
    }
    ~WhileShownSubscription() override { unsubscribe(); }

    WhileShownSubscription(const WhileShownSubscription&) = delete;
    WhileShownSubscription& operator=(const WhileShownSubscription&) = delete;

    Store* store() const { return m_store; }
    bool isFollowing() const { return m_subscription.has_value(); }

    // Not owned; it must outlive the widget, or be replaced before it goes.
    void setStore(Store* store)
    {
        unsubscribe();
        m_store = store;
        if (m_widget.isVisible())
            subscribe();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_widget && event->type() == QEvent::Show)
            subscribe();
        else if (watched == &m_widget && event->type() == QEvent::Hide)
            unsubscribe();
        return false;
    }

private:
    void subscribe()
    {
        if (m_store && !m_subscription)
            m_subscription = m_subscribe(*m_store);
    }

    void unsubscribe()
    {
        if (m_store && m_subscription)
            m_store->unsubscribe(*std::exchange(m_subscription, std::nullopt));
    }

    QWidget& m_widget;
    Subscribe m_subscribe;
    Store* m_store = nullptr;
    std::optional<SubscriptionId> m_subscription;
};
