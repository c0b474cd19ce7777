#pragma once
// A pseudo-terminal for a program under test: the program opens the terminal's side as some of its
// standard streams, the test reads what it draws and types keys. Every wait has a deadline.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <string_view>
#include <termios.h>
#include <thread>
#include <unistd.h>

class PseudoTerminal {
public:
    static constexpr std::chrono::seconds Patience{10};

    PseudoTerminal() {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = 80;
        EXPECT_EQ(::openpty(&Master, &Slave, nullptr, nullptr, &size), 0);
        // Neither end leaks into the program except where it is dup'ed onto a standard stream.
        ::fcntl(Master, F_SETFD, FD_CLOEXEC);
        ::fcntl(Slave, F_SETFD, FD_CLOEXEC);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal() {
        CloseTerminalSide();
        if (Master >= 0) ::close(Master);
    }

    // The terminal side's device, for a program to open as its controlling terminal.
    std::string TerminalPath() const {
        const char* name = ::ttyname(Slave);
        return name ? name : "";
    }

    // Once the program has its copy: from then on the program's end closes the terminal.
    void CloseTerminalSide() {
        if (Slave >= 0) ::close(Slave);
        Slave = -1;
    }

    void Type(std::string_view keys) {
        while (!keys.empty()) {
            const ssize_t written = ::write(Master, keys.data(), keys.size());
            if (written < 0 && errno == EINTR) continue;
            ASSERT_GT(written, 0) << "typing into the terminal failed";
            keys.remove_prefix(static_cast<size_t>(written));
        }
    }

    // Reads until text has been drawn after what earlier waits consumed; false at the deadline or
    // when the terminal closed first. Later waits look only at what follows the text.
    bool WaitFor(std::string_view text) {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        for (;;) {
            const size_t found = Drawn.find(text, Consumed);
            if (found != std::string::npos) {
                Consumed = found + text.size();
                return true;
            }
            if (!ReadSome(deadline)) return false;
        }
    }

    // Waits until the program reads keys one at a time, as a line editor does. Keys typed while
    // the terminal still gathers whole lines meet its line discipline instead, which keeps Ctrl+D
    // and Ctrl+R for itself.
    bool WaitForKeyByKeyReading() {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        for (;;) {
            termios modes{};
            if (::tcgetattr(Master, &modes) == 0 && !(modes.c_lflag & ICANON)) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Reads until the program has closed the terminal; false if it has not by the deadline.
    bool WaitForClose() {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (ReadSome(deadline)) {
        }
        return Closed;
    }

    // Everything drawn so far.
    const std::string& Screen() const { return Drawn; }

private:
    bool ReadSome(std::chrono::steady_clock::time_point deadline) {
        if (Closed) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{Master, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) return true;
        if (polled <= 0) return false;
        char block[4096];
        const ssize_t got = ::read(Master, block, sizeof block);
        if (got <= 0) {  // EIO: every copy of the terminal side is closed
            Closed = true;
            return false;
        }
        Drawn.append(block, static_cast<size_t>(got));
        return true;
    }

    int Master = -1;
    int Slave = -1;
    std::string Drawn;
    size_t Consumed = 0;
    bool Closed = false;
};
