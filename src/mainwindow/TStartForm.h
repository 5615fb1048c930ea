#pragma once

#include <QWidget>

class QLabel;

// The splash window shown while the program starts: a picture, the version and "verze".
class TStartForm : public QWidget {
    Q_OBJECT
public:
    explicit TStartForm(QWidget *parent = nullptr);
    QLabel *VerzeLabel() const { return m_verzeLabel; }

private:
    QLabel *m_image = nullptr;
    QLabel *m_verzeLabel = nullptr;
};
