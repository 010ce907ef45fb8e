#pragma once
// A fixed-capacity series of recent values, oldest first; the live sparklines draw it.
#include <QList>

struct History {
    QList<double> values;
    int capacity = 90;

    History() = default;
    explicit History(int cap) : capacity(cap) {}
    void append(double v) {
        values.append(v);
        if (values.size() > capacity) values.remove(0, values.size() - capacity);
    }
    bool operator==(const History&) const = default;
};
