#pragma once
// The one way a window or page ties a handler to a signal: Connect wraps it in Dispatch, so
// its errors go to the error box, and skips it while the window's own load runs, so a
// handler meant for the user's changes never runs for the values the load puts in. A rule
// that applies to loaded values as well (a range colour, a volume hint) says so with
// TDuringLoad::Run. Handlers throw; only the connection catches.
//
//   Connect(LMDButton1, &TButton::clicked, &TForm4::LMDButton1Click);
//   Connect(LMDSpinEdit1, &TSpinEdit::valueChanged, &TForm4::LMDSpinEdit1Change, TDuringLoad::Run);
#include <QObject>
#include <QWidget>

#include <type_traits>
#include <utility>

#include "services/Dispatch.h"
#include "services/Services.h"

namespace roder {

enum class TDuringLoad { Skip, Run };

class THandlers {
public:
    THandlers(QWidget* owner, IMessageBoxes* boxes) : m_owner(owner), m_boxes(boxes) {}

    // True while the load runs (FormShow, or a load that a window starts itself).
    bool Loading() const { return m_loading > 0; }

    template <typename Sender, typename Signal, typename Handler>
    void Connect(Sender* sender, Signal signal, Handler handler, TDuringLoad rule = TDuringLoad::Skip)
    {
        QObject::connect(sender, signal, m_owner, [this, handler, rule] {
            if (rule == TDuringLoad::Skip && Loading())
                return;
            Dispatch(*m_boxes, m_owner, [this, &handler] { Invoke(handler); });
        });
    }

    // Runs the load through the dispatcher with the handlers tied by Connect held off.
    template <typename F> void RunLoad(F&& load)
    {
        ++m_loading;
        struct TEnd {
            int& depth;
            ~TEnd() { --depth; }
        } end{m_loading};
        Dispatch(*m_boxes, m_owner, std::forward<F>(load));
    }

    // Any other handler (an event the window overrides): errors to the error box.
    template <typename F> void Handle(F&& handler) { Dispatch(*m_boxes, m_owner, std::forward<F>(handler)); }

private:
    template <typename Handler> void Invoke(const Handler& handler)
    {
        if constexpr (std::is_member_function_pointer_v<Handler>)
            (static_cast<typename TMemberOwner<Handler>::type*>(m_owner)->*handler)();
        else
            handler();
    }

    template <typename T> struct TMemberOwner;
    template <typename C> struct TMemberOwner<void (C::*)()> {
        using type = C;
    };

    QWidget* m_owner;
    IMessageBoxes* m_boxes;
    int m_loading = 0;
};

} // namespace roder
