// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Every purchase is whole or not at all across a crash. The game (the real menu scene, in a child
// process) is killed at every step of a purchase: just before each system call it makes that changes
// a file (a write, a sync, a rename, a new file, …), counted from the tap that pays. The next start
// of the game must then find the save exactly as it was before the tap or exactly as a purchase
// that ran to its end leaves it: coins, owned vehicles, achievements and the record files, never a
// mix. A kill during the start's own repair of a record file is tried the same way.
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/purchases/purchase_fixture.h"

namespace skyway::test {
namespace {

// ---- the child: a game that stops for its tracer just before the purchase --------------------

// Exit codes of a child that could not get as far as the purchase.
constexpr int kCouldNotOpen = 3, kCouldNotPay = 4;

[[noreturn]] void buy(const Purchase& p, const fs::path& folder) {
    {
        Game g(folder);
        if (!openPurchase(g, p)) _exit(kCouldNotOpen);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        for (const char* id : p.pay)
            if (!g.tap(id)) _exit(kCouldNotPay);
        // Gone without closing anything: the steps counted are the purchase's, not those of a
        // tidy exit.
        _exit(0);
    }
}

// A game started again on the folder, stopping for its tracer before its start.
[[noreturn]] void restart(const fs::path& folder) {
    {
        Game g(folder);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        g.boot();
        _exit(0);
    }
}

// ---- the tracer ------------------------------------------------------------------------------

std::string fileOf(pid_t child, long fd) {
    std::error_code ec;
    const fs::path link = fs::read_symlink("/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd), ec);
    return ec ? std::string() : link.string();
}

// The text at `address` in the child's memory (a path argument).
std::string textOf(pid_t child, unsigned long long address) {
    std::ifstream memory("/proc/" + std::to_string(child) + "/mem", std::ios::binary);
    memory.seekg(static_cast<std::streamoff>(address));
    std::string text;
    for (char c; text.size() < 4096 && memory.get(c) && c != '\0';) text += c;
    return text;
}

// What a system call about to be made does to a file, or none when it changes none: its name and
// the file. Calls on pipes, terminals and other non-files do not count.
std::optional<std::string> fileChange(pid_t child, const __ptrace_syscall_info& call) {
    const long nr = static_cast<long>(call.entry.nr);
    const auto* a = call.entry.args;
    auto onFd = [&](const char* name) -> std::optional<std::string> {
        const std::string file = fileOf(child, static_cast<long>(a[0]));
        if (file.empty() || file[0] != '/' || file.starts_with("/dev/")) return std::nullopt;
        return std::string(name) + " " + fs::path(file).filename().string();
    };
    auto onPath = [&](const char* name, unsigned long long address) -> std::optional<std::string> {
        return std::string(name) + " " + fs::path(textOf(child, address)).filename().string();
    };
    constexpr unsigned long long kChanging = O_CREAT | O_TRUNC | O_WRONLY | O_RDWR | O_APPEND;
    switch (nr) {
        case SYS_write: return onFd("write");
        case SYS_pwrite64: return onFd("pwrite64");
        case SYS_writev: return onFd("writev");
        case SYS_pwritev: return onFd("pwritev");
        case SYS_pwritev2: return onFd("pwritev2");
        case SYS_ftruncate: return onFd("ftruncate");
        case SYS_fsync: return onFd("fsync");
        case SYS_fdatasync: return onFd("fdatasync");
        case SYS_fallocate: return onFd("fallocate");
        case SYS_fchmod: return onFd("fchmod");
        case SYS_openat:
            if (a[2] & kChanging) return onPath("openat", a[1]);
            return std::nullopt;
        case SYS_renameat: return onPath("renameat", a[1]);
        case SYS_renameat2: return onPath("renameat2", a[1]);
        case SYS_unlinkat: return onPath("unlinkat", a[1]);
        case SYS_mkdirat: return onPath("mkdirat", a[1]);
#ifdef SYS_open
        case SYS_open:
            if (a[1] & kChanging) return onPath("open", a[0]);
            return std::nullopt;
#endif
#ifdef SYS_rename
        case SYS_rename: return onPath("rename", a[0]);
#endif
#ifdef SYS_unlink
        case SYS_unlink: return onPath("unlink", a[0]);
#endif
#ifdef SYS_mkdir
        case SYS_mkdir: return onPath("mkdir", a[0]);
#endif
#ifdef SYS_truncate
        case SYS_truncate: return onPath("truncate", a[0]);
#endif
        default: return std::nullopt;
    }
}

struct ChildRun {
    bool killed = false;
    std::string step;  // the call the child was killed before
    int exitCode = -1;  // of a child that ran to its end
};

// Runs a child stopped by its SIGSTOP until it is about to make its `n`-th file change, and kills it
// there (n = 0: kills it at the stop); a child with fewer changes runs to its end.
ChildRun killAtStep(pid_t child, int n) {
    ChildRun run;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status) || WSTOPSIG(status) != SIGSTOP) {
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    auto die = [&](std::string step) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        run.killed = true;
        run.step = std::move(step);
        return run;
    };
    if (n == 0) return die("the tap");
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int steps = 0, pass = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, pass);
        pass = 0;
        if (waitpid(child, &status, 0) != child) return run;
        if (WIFEXITED(status)) {
            run.exitCode = WEXITSTATUS(status);
            return run;
        }
        if (WIFSIGNALED(status)) return run;
        if (!WIFSTOPPED(status)) continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pass = WSTOPSIG(status);  // a signal of its own: handed on
            continue;
        }
        __ptrace_syscall_info call{};
        ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call);
        if (call.op != PTRACE_SYSCALL_INFO_ENTRY) continue;
        if (auto change = fileChange(child, call); change && ++steps == n) return die(*change);
    }
}

// One purchase in a fresh folder, killed at step `n`.
ChildRun buyAndKill(const Purchase& p, const fs::path& folder, int n) {
    const pid_t child = fork();
    if (child == 0) buy(p, folder);
    return killAtStep(child, n);
}

TEST(PurchaseKills, AStartAfterAKillAtAnyStepOfAPurchaseFindsItWholeOrNotAtAll) {
    int allKills = 0;
    for (const Purchase& p : purchases()) {
        SCOPED_TRACE(p.name);
        std::string before;
        {
            TempFolder folder;
            const ChildRun run = buyAndKill(p, folder.path(), 0);
            ASSERT_TRUE(run.killed) << "the child stopped with " << run.exitCode << " before the purchase";
            before = startAndDescribe(folder.path());
        }
        ASSERT_EQ(coinsOf(before), p.coins);

        // Killed at step 1, 2, … until a run reaches its end.
        std::vector<std::pair<std::string, std::string>> killedAt;  // step, what the start found
        std::string after;
        for (int n = 1;; ++n) {
            ASSERT_LT(n, 500) << "a purchase that never ends";
            TempFolder folder;
            const ChildRun run = buyAndKill(p, folder.path(), n);
            if (!run.killed) {
                ASSERT_EQ(run.exitCode, 0) << "the purchase did not run to its end";
                after = startAndDescribe(folder.path());
                break;
            }
            killedAt.emplace_back(run.step, startAndDescribe(folder.path()));
        }
        EXPECT_EQ(coinsOf(after), p.coins - p.price) << "the purchase that ran to its end took its price";
        EXPECT_NE(after, before);

        int found[2] = {0, 0};
        std::cout << p.name << ": " << killedAt.size() << " kills\n";
        for (size_t i = 0; i < killedAt.size(); ++i) {
            const auto& [step, state] = killedAt[i];
            const bool isBefore = state == before, isAfter = state == after;
            EXPECT_TRUE(isBefore || isAfter) << "killed before step " << i + 1 << " (" << step << "), the start found\n"
                                             << state << "\nbefore the purchase:\n" << before << "\nafter it:\n" << after;
            ++found[isAfter ? 1 : 0];
            std::cout << "  " << i + 1 << " " << step << " -> " << (isBefore ? "before" : isAfter ? "after" : "MIXED") << "\n";
        }
        std::cout << "  found: before " << found[0] << ", after " << found[1] << "\n";
        allKills += static_cast<int>(killedAt.size());
    }
    std::cout << "kills in all: " << allKills << "\n";
}

// A start that finds a bought build its record file has not caught up with writes the file; killed
// at any step of that, the next start still finds the purchase whole.
TEST(PurchaseKills, AKillDuringTheStartsRepairOfARecordLeavesThePurchaseWhole) {
    const Purchase& engineLevel = purchases()[1];
    // The first step at which the purchase is committed but its record file is not yet written.
    int waiting = 0;
    for (int n = 1; n < 500 && waiting == 0; ++n) {
        TempFolder folder;
        ASSERT_TRUE(buyAndKill(engineLevel, folder.path(), n).killed) << "no step leaves the build waiting";
        engine::Preferences saved(folder / "preferences.sqlite");
        if (!saved.keysWithPrefix(kPendingRecordPrefix).empty()) waiting = n;
    }
    ASSERT_GT(waiting, 0);

    std::string after;
    {
        TempFolder folder;
        buyAndKill(engineLevel, folder.path(), waiting);
        after = startAndDescribe(folder.path());
    }
    ASSERT_EQ(coinsOf(after), 0);
    int kills = 0;
    for (int n = 1;; ++n) {
        ASSERT_LT(n, 2000) << "a start that never ends";
        TempFolder folder;
        ASSERT_TRUE(buyAndKill(engineLevel, folder.path(), waiting).killed);
        const pid_t child = fork();
        if (child == 0) restart(folder.path());
        const ChildRun run = killAtStep(child, n);
        if (!run.killed) break;
        ++kills;
        EXPECT_EQ(startAndDescribe(folder.path()), after) << "the start was killed before " << run.step;
    }
    std::cout << "kills during the repairing start: " << kills << "\n";
    EXPECT_GT(kills, 0);
}

}  // namespace
}  // namespace skyway::test
