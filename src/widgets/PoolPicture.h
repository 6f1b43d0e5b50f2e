#pragma once
#include <QImage>
#include <QString>

#include <functional>

// Runs `paint`, the making of a picture that is kept and copied on later paints, on one of
// Qt's pool threads while the caller waits. Qt 6's raster painter splits each large
// antialiased fill made outside that pool over the pool's threads and waits for them: a
// picture of many soft layers costs more in those hand-offs than in its painting. Made
// inside the pool, its fills run where they are, pixel for pixel the same. Runs in place
// when no pool thread is free or the caller is one already.
void paintPicture(const std::function<void()> &paint);

// Starts making the picture kept under `key` on a pool thread as soon as its size is known,
// so that it is painted while the window is still laid out rather than while the first frame
// waits for it. Nothing is started when a making of that key is under way or no pool thread
// is free; the paint then makes the picture itself. GUI thread only, as is the next.
void paintPictureAhead(const QString &key, std::function<QImage()> make);

// The picture started for `key` by paintPictureAhead, once made (waiting for it if need be),
// or a null image when none was started. Each picture made ahead is handed out once.
QImage pictureMadeAhead(const QString &key);
