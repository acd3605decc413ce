#pragma once

// The memory of the whole application: this process and every process below it (the web
// engine's renderer, GPU and zygote), read from /proc.
class AppMemory {
public:
    // One line: the number of processes, the sum of their peak RSS and of their RSS now.
    static void print();
};
