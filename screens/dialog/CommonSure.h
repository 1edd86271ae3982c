#pragma once

#include "screens/common/ModalLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/ui/TouchEventType.h"

#include <functional>

namespace eng {
class Button;
class ImageView;
class Widget;
} // namespace eng

// The game's modal confirm/cancel dialog: the quit question of the main menu and the rating
// prompt after a high-scoring game. It passes the answer to the handler its opener registered
// and then removes itself.
//
// Openers create it, call InitMenu(mode), register both handlers and add it to themselves at
// z-order 350. The dialog does not listen to keys; its opener decides what the back key does.
// Without its layout file the dialog has no buttons to answer with (getLayout() is null), so
// openers do not show it.
class CommonSure : public ModalLayer {
public:
    // Button-handler form: the sender and the touch event type.
    using Handler = std::function<void(eng::Widget* sender, eng::TouchEventType type)>;

    static constexpr int kRateMode = 0;
    static constexpr int kQuitMode = 1;
    static constexpr int kDialogZ = 350;

    static eng::RefPtr<CommonSure> create();

    CommonSure();
    ~CommonSure() override;

    // Builds the dialog: mask, touch barrier and panel. Quit mode puts the quit pictures on
    // the panel; any other mode keeps the layout's own.
    void InitMenu(int mode);

    // Replace the confirm and the cancel handler; an empty one only closes the dialog.
    void RegisterSureCallBack(Handler handler) { sureHandler = std::move(handler); }
    void RegisterCancelCallBack(Handler handler) { cancelHandler = std::move(handler); }
    // The same with a receiver and one of its member functions. The receiver is the opener,
    // which holds the dialog and so outlives it.
    template <class Receiver>
    void RegisterSureCallBack(Receiver* receiver,
                              void (Receiver::*handler)(eng::Widget*, eng::TouchEventType)) {
        RegisterSureCallBack(bind(receiver, handler));
    }
    template <class Receiver>
    void RegisterCancelCallBack(Receiver* receiver,
                                void (Receiver::*handler)(eng::Widget*, eng::TouchEventType)) {
        RegisterCancelCallBack(bind(receiver, handler));
    }

    // The two buttons: on release, the registered handler first, then the dialog goes. Only
    // the first answer counts.
    void onSure(eng::Widget* sender, eng::TouchEventType type);
    void onNo(eng::Widget* sender, eng::TouchEventType type);

    eng::Button* getYesButton() const { return yesButton; }
    eng::Button* getNoButton() const { return noButton; }
    eng::ImageView* getPicture() const { return picture; }

private:
    template <class Receiver>
    static Handler bind(Receiver* receiver,
                        void (Receiver::*handler)(eng::Widget*, eng::TouchEventType)) {
        if (receiver == nullptr || handler == nullptr) {
            return {};
        }
        return [receiver, handler](eng::Widget* sender, eng::TouchEventType type) {
            (receiver->*handler)(sender, type);
        };
    }

    void answer(const Handler& handler, eng::Widget* sender);

    Handler sureHandler;
    Handler cancelHandler;
    eng::Button* yesButton = nullptr;
    eng::Button* noButton = nullptr;
    eng::ImageView* picture = nullptr;
    // Two fingers on both buttons still give one answer.
    bool answered = false;
};
