#pragma once
#include <functional>

// Runs `paint`, the making of a picture that is kept and copied on later paints, on one of
// Qt's pool threads while the caller waits. Qt 6's raster painter splits each large
// antialiased fill made outside that pool over the pool's threads and waits for them: a
// picture of many soft layers costs more in those hand-offs than in its painting. Made
// inside the pool, its fills run where they are, pixel for pixel the same. Runs in place
// when no pool thread is free or the caller is one already.
void paintPicture(const std::function<void()> &paint);
