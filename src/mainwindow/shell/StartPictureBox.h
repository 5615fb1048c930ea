#pragma once

#include <QScrollArea>

class QLabel;

// The data area's page while no file is shown: the program's title as its picture, centred in
// the box, or 5 pixels from the box's left (top) edge where it is as wide (high) as the box;
// the scroll bars then reach all of it. The picture is placed again whenever the box or its
// page changes size or the title changes.
class StartPictureBox : public QScrollArea {
public:
    explicit StartPictureBox(QWidget *parent = nullptr);

    void SetTitle(const QString &title);
    QLabel *Picture() const { return m_helpImage; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PlacePicture();

    QLabel *m_helpImage = nullptr;
};
