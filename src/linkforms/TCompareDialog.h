#pragma once

#include "link/RegisterLinkProtocol.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;

// The differences a compare transfer found: one node per register file, one line per
// differing, deleted or added record, all expanded.
class TCompareDialog : public QDialog {
    Q_OBJECT

public:
    explicit TCompareDialog(QWidget *parent = nullptr);

    void SetResult(const std::vector<CompareNode> &nodes);

    QTreeWidget *CompareTree;
    QPushButton *CloseButton;
};
