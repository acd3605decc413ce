"""What the whole-app accessibility tests share: a world server on 127.0.0.1 and the app started
on a world pointing at it, with folders of its own."""

import os
import socket
import subprocess
import threading


class WorldServer:
    """Accepts connections on a free port of 127.0.0.1 and serves each with `serve(client)`."""

    def __init__(self):
        self.socket = socket.socket()
        self.socket.bind(("127.0.0.1", 0))
        self.socket.listen(4)
        self.port = self.socket.getsockname()[1]
        self.connected = threading.Event()
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                client, _ = self.socket.accept()
            except OSError:
                return
            threading.Thread(target=self.serve, args=(client,), daemon=True).start()

    def serve(self, client):
        raise NotImplementedError

    def close(self):
        self.socket.close()


def start_app(app_path, home, world_name, world_text):
    """The app on a new world document in `home`, its settings, data and runtime folders there too:
    with the shared runtime folder, a Quorlan already running (a player's, another test's) would be
    handed the world and this one would end at once."""
    world = os.path.join(home, world_name)
    with open(world, "w", encoding="utf-8") as file:
        file.write(world_text)
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime,
                       XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_DATA_HOME=os.path.join(home, "data"),
                       XDG_CACHE_HOME=os.path.join(home, "cache"),
                       XDG_STATE_HOME=os.path.join(home, "state"),
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    with open(os.path.join(home, "app.log"), "w") as log:
        return subprocess.Popen([app_path, world], env=environment, stdout=log,
                                stderr=subprocess.STDOUT)


def stop_app(app):
    app.terminate()
    try:
        app.wait(timeout=20)
    except subprocess.TimeoutExpired:
        app.kill()
        app.wait()
