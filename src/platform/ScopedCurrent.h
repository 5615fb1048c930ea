#pragma once

namespace platform {

// The one object of a kind that is current in a run (the language, the communication log):
// a program's main makes its own current for the whole run, a test its own for the test, and
// whoever needs it reaches it through T::Current(). Before any is made current (code run ahead
// of main), a default object stands in.
template <class T>
class ScopedCurrent {
public:
    static T &Get()
    {
        if (T *current = Slot())
            return *current;
        static T beforeMain;
        return beforeMain;
    }

    // Makes an object the current one while it lives; the one before comes back after, so
    // uses nest like scopes.
    class Use {
    public:
        explicit Use(T &object) : m_previous(Slot()) { Slot() = &object; }
        ~Use() { Slot() = m_previous; }
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        T *m_previous;
    };

private:
    static T *&Slot()
    {
        static T *current = nullptr;
        return current;
    }
};

} // namespace platform
