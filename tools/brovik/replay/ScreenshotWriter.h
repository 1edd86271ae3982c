#pragma once

#include "tools/brovik/replay/Replay.h"

#include "engine/render/Image.h"
#include "engine/render/QoiEncoder.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Encodes and writes the screenshots of a replay on a thread of its own, so that the replay
// goes on playing while the last picture is being compressed. At most a couple of pictures
// wait at once (a 1080 x 1920 picture is 8 MB); saving more waits for room. QOI pictures are
// written by one encoder in order, so rows that did not change since the picture before are
// not encoded again.
class ScreenshotWriter {
public:
    explicit ScreenshotWriter(ScreenshotFormat format);
    // Writes what is still waiting first.
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Saves `image` in the writer's format as the file `path`, in the order given.
    void save(const eng::Image& image, std::string path);
    // Waits until every picture given so far is written; the paths that could not be.
    std::vector<std::string> finish();

private:
    void run();
    bool write(const eng::Image& image, const std::string& path);

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::pair<eng::Image, std::string>> waiting_;
    bool busy_ = false;
    bool stopping_ = false;
    std::vector<std::string> failed_;
    std::vector<eng::Image> spare_; // written, their memory kept for the next ones
    const ScreenshotFormat format_;
    eng::QoiEncoder qoi_; // only on the writer's thread
    std::thread worker_;
};
