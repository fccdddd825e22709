#pragma once
// WrappingCheckBox: a check box whose caption breaks into lines at word
// boundaries when its width is too small for one line, so that a long
// caption is never cut. Its text, mnemonic and click area are a check box's.

#include <QCheckBox>

class WrappingCheckBox : public QCheckBox {
public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    // The indicator and the caption's longest word.
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    // Where the caption starts: right of the indicator and its spacing.
    int captionLeft() const;
    int captionHeight(int width) const;
};
