// Runs in the application's own script world, beside the output document: the page's own world
// never runs a script. Messages posted to the "logging" channel are kept until the script that
// posted them returns, and go back to the application with its result.
var quorlanLog = [];
var webkit = {
    messageHandlers: {
        logging: {
            postMessage: function (message) {
                quorlanLog.push(String(message));
            }
        }
    }
};
