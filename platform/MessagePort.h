// The way to the main window from any thread.
//
// `send` runs the receiver's handler on the Qt main thread and waits for its
// result: a direct call when the caller is already on that thread, a blocking
// queued call from a worker. `post` queues the message and returns at once.
// Messages sent or posted from one thread are handled in the order given.
#pragma once

#include "platform/MessageReceiver.h"

#include <QObject>

#include <functional>

namespace platform {

class MessagePort : public QObject {
  Q_OBJECT
 public:
  // Create on the main thread; the port belongs to that thread.
  explicit MessagePort(MessageReceiver* receiver, QObject* parent = nullptr);
  ~MessagePort() override;

  intptr_t send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
  void post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

  // True on the thread the port belongs to.
  bool onMainThread() const;

  // The process-wide main window: set once at start-up, read by the views,
  // the callbacks of the outside libraries and the workers.
  static MessagePort* mainWindow();
  static void setMainWindow(MessagePort* port);

 private:
  MessageReceiver* receiver_;
};

// Main thread: handles posted and sent messages until `busy` answers false,
// so that a worker waiting for the main thread to handle what it sent can
// go on and finish.
void handleMessagesWhile(const std::function<bool()>& busy);

}  // namespace platform
