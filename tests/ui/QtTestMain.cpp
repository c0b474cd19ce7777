// Runs the GoogleTest cases of a window test inside a QApplication, each in a fresh temporary
// working directory so that no test sees another's config.ini.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {
class FreshWorkingDirectory : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        dir_ = std::make_unique<QTemporaryDir>();
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_->path());
    }
    void OnTestEnd(const testing::TestInfo&) override {
        QDir::setCurrent(previous_);
        dir_.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString previous_;
};
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshWorkingDirectory);
    return RUN_ALL_TESTS();
}
