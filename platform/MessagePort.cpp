/*
 * Carries numbered messages to a receiver in the thread the port lives in, either waiting for the
 * answer or queueing. One port can be registered process-wide as the main window's.
 */
#include "platform/MessagePort.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {
std::atomic<MessagePort*> g_mainWindow{nullptr};
}

MessagePort::MessagePort(MessageReceiver* receiver, QObject* parent)
    : QObject(parent), receiver_(receiver) {}

MessagePort::~MessagePort() {
  MessagePort* self = this;
  // Clears the registration only if it still names this port, so a port registered later stays.
  g_mainWindow.compare_exchange_strong(self, nullptr);
}

bool MessagePort::onMainThread() const { return QThread::currentThread() == thread(); }

intptr_t MessagePort::send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (onMainThread()) return receiver_->handleMessage(message, wParam, lParam);
  intptr_t result = 0;
  // The caller sleeps until the handler finishes, which keeps the captured references alive; the
  // port's thread must be running its event loop.
  QMetaObject::invokeMethod(
      this, [&] { result = receiver_->handleMessage(message, wParam, lParam); },
      Qt::BlockingQueuedConnection);
  return result;
}

void MessagePort::post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // The arguments are copied, but anything a pointer in them refers to must outlive the queue.
  QMetaObject::invokeMethod(
      this, [this, message, wParam, lParam] { receiver_->handleMessage(message, wParam, lParam); },
      Qt::QueuedConnection);
}

MessagePort* MessagePort::mainWindow() { return g_mainWindow.load(); }

void MessagePort::setMainWindow(MessagePort* port) { g_mainWindow.store(port); }

void handleMessagesWhile(const std::function<bool()>& busy) {
  while (busy()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asking again skips the sleep once work has ended; otherwise the 1 ms pause prevents a spin
    // when no events are pending.
    if (busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace platform
