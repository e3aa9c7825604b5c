#pragma once

// The hourglass over the whole program while it lives: for loads and applies that may take longer
// than a blink. Nested ones show one hourglass; the pointer comes back when the last one ends,
// also when an error ends the work.
class TBusyCursor
{
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

    // Whether one is showing now.
    static bool Showing();
};
