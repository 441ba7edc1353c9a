#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include <QString>

#include "bench/benchoutput.h"

namespace orv::bench {

// One side's figures over the rounds kept.
struct Sample {
    std::vector<double> values;

    double median() const { return values.empty() ? 0 : percentile(values, 0.5); }
    double min() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

// Our side and its reference, round by round.
struct Paired {
    Sample ours;
    Sample reference;

    // The medians' ratio: the figure a benchmark's goal is set on.
    double ratio() const { return reference.median() > 0 ? ours.median() / reference.median() : 0; }
    // Each round's own ratio: how far one round alone would have moved it.
    Sample roundRatios() const
    {
        Sample s;
        for (size_t i = 0; i < ours.values.size() && i < reference.values.size(); ++i)
            if (reference.values[i] > 0)
                s.values.push_back(ours.values[i] / reference.values[i]);
        return s;
    }
};

// Runs both sides `rounds` times, the order alternating from round to round
// so that drift on a shared machine favours neither, and keeps all rounds
// but the first: it pays what only a first run pays (libraries, fonts,
// statements prepared, pages read into the cache, memory touched first),
// which would otherwise fall on whichever side goes first.
inline Paired alternate(int rounds, const std::function<double()>& ours, const std::function<double()>& reference)
{
    Paired paired;
    for (int round = 0; round < rounds; ++round) {
        double a = 0;
        double b = 0;
        if (round % 2) {
            b = reference();
            a = ours();
        } else {
            a = ours();
            b = reference();
        }
        if (round == 0)
            continue;
        paired.ours.values.push_back(a);
        paired.reference.values.push_back(b);
    }
    return paired;
}

// "<key>_range: <lowest>..<highest>" of the rounds kept.
inline void printRange(const QString& key, const Sample& sample, int decimals = 3)
{
    print(key + QStringLiteral("_range"), QString::number(sample.min(), 'f', decimals) + QStringLiteral("..")
                                              + QString::number(sample.max(), 'f', decimals));
}

// "<key>: <median>" and its range.
inline void printSample(const QString& key, const Sample& sample, int decimals = 3)
{
    print(key, QString::number(sample.median(), 'f', decimals));
    printRange(key, sample, decimals);
}

}  // namespace orv::bench
