#pragma once

// Where a session's connection stands. Compared only; never stored or sent.
enum class ConnectionStatus {
    New,
    BindStart,
    Binding,
    BindComplete,
    ConnectComplete,
    ConnectRetry, // kept for the owner's switch; no transition leads to it
    Disconnecting,
    DisconnectComplete,
    ReallyCloseWindow,
};
