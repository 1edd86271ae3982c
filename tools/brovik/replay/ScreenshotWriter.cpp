/*
 * Hands pictures from the caller to one worker thread: save() queues a copy in waiting_, and run()
 * takes them from the front, writes them with the lock released and puts their buffers into spare_
 * for later copies. lock_ guards the queue, the flags and both lists, and the one condition
 * variable serves all the waits.
 */
#include "tools/brovik/replay/ScreenshotWriter.h"

namespace {
constexpr std::size_t kMostWaiting = 2;
}

// worker_ is declared last in the class, so the lock, the queue and the encoder exist before run()
// starts to use them.
ScreenshotWriter::ScreenshotWriter(ScreenshotFormat format)
    : format_(format), worker_([this] { run(); }) {}

ScreenshotWriter::~ScreenshotWriter() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void ScreenshotWriter::save(const eng::Image& image, std::string path) {
    // A picture written before lends its memory: no 8 MB are asked of the system each time.
    eng::Image copy;
    {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [&] { return waiting_.size() < kMostWaiting; });
        if (!spare_.empty()) {
            copy = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    copy.width = image.width;
    copy.height = image.height;
    copy.pixels.assign(image.pixels.begin(), image.pixels.end());
    {
        const std::lock_guard<std::mutex> hold(lock_);
        waiting_.emplace_back(std::move(copy), std::move(path));
    }
    // The worker, save() and finish() wait on the same variable for different things, so waking
    // just one could wake the wrong one.
    changed_.notify_all();
}

std::vector<std::string> ScreenshotWriter::finish() {
    std::unique_lock<std::mutex> hold(lock_);
    // The picture being written has already left the queue, so busy_ has to be tested too.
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
        const bool saved = write(image, path);
        hold.lock();
        busy_ = false;
        if (!saved) {
            failed_.push_back(path);
        }
        spare_.push_back(std::move(image));
        changed_.notify_all();
    }
}

bool ScreenshotWriter::write(const eng::Image& image, const std::string& path) {
    return format_ == ScreenshotFormat::Png ? image.savePng(path) : qoi_.write(image, path);
}
