/*
 * Times DrawPicture for picture values 0 to 5 and prints the best of five runs each.
 */
#include <QImage>
#include <chrono>
#include <gtest/gtest.h>
#include "widgets/Artwork.h"
TEST(Probe, Times)
{
    // An untimed draw first, so one-time setup is not charged to picture 0.
    roder::DrawPicture(roder::TPicture::Intro);
    for (int i = 0; i < 6; ++i) {
        double best = 1e9;
        for (int r = 0; r < 5; ++r) {
            auto t0 = std::chrono::steady_clock::now();
            roder::DrawPicture(static_cast<roder::TPicture>(i));
            best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        printf("picture %d: %.2f ms\n", i, best);
    }
}
