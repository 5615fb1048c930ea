#pragma once

// Set while a page of the main window fills its controls, so that the change handlers the
// filling sets off write nothing back. A fill holds a Scope for its whole run: the flag clears
// on every way out (return or exception), and a fill inside a fill keeps it set until the
// outer one ends. Owned by the main window, shared by every page that fills controls.
class PageFilling {
public:
    class Scope {
    public:
        explicit Scope(PageFilling &filling) : m_filling(filling) { ++m_filling.m_depth; }
        ~Scope() { --m_filling.m_depth; }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        PageFilling &m_filling;
    };

    bool Active() const { return m_depth > 0; }
    explicit operator bool() const { return Active(); }

private:
    int m_depth = 0;
};
