#include "tools/brovik/replay/ScreenshotWriter.h"

namespace {
constexpr std::size_t kMostWaiting = 2;
}

ScreenshotWriter::ScreenshotWriter() : worker_([this] { run(); }) {}

ScreenshotWriter::~ScreenshotWriter() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void ScreenshotWriter::save(eng::Image image, std::string path) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return waiting_.size() < kMostWaiting; });
    waiting_.emplace_back(std::move(image), std::move(path));
    changed_.notify_all();
}

std::vector<std::string> ScreenshotWriter::finish() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return waiting_.empty() && !busy_; });
    return std::exchange(failed_, {});
}

void ScreenshotWriter::run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        changed_.wait(hold, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) {
            return; // stopping, with nothing left to write
        }
        auto [image, path] = std::move(waiting_.front());
        waiting_.pop_front();
        busy_ = true;
        changed_.notify_all(); // room for the next picture
        hold.unlock();
        const bool saved = image.savePng(path);
        hold.lock();
        busy_ = false;
        if (!saved) {
            failed_.push_back(path);
        }
        changed_.notify_all();
    }
}
