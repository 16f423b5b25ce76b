#pragma once

#include <QString>
#include <functional>

// Writes a queue of `count` operations of `kind` in one go, as an earlier run of the signed-in
// picker (user 7) would have left it: operation n carries `payloadOf(n)`. With no operations the
// file is still made, with its tables.
void fillQueue(const QString& path, int count, const QString& kind,
               const std::function<QString(int)>& payloadOf);
