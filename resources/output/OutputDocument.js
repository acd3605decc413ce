// Runs in the application's own script world, beside the output document: the page's own world
// never runs a script. Messages posted to the "logging" channel are kept until the script that
// posted them returns, and go back to the application with its result, as do the errors of the
// scripts a batch runs one after another.
var quorlanLog = [];
var quorlanErrors = [];
var webkit = {
    messageHandlers: {
        logging: {
            postMessage: function (message) {
                quorlanLog.push(String(message));
            }
        }
    }
};

// The line container holds the lines in blocks of `linesPerBlock`: the renderer skips the layout
// and painting of blocks out of view (content-visibility), and the oldest lines go a whole block
// at a time. Each line is a `div` with the classes "reset bg-reset" holding one `pre`; an open
// line's `pre` carries the line's number as its id. The rest of a line cut for its cost goes on in
// lines that also have the class "continuation".
var quorlanOutput = (function () {
    var linesPerBlock = 100;
    var edits = {
        closedLine: 0, openLine: 1, continuation: 2, clear: 3,
        closedContinuationLine: 4, openContinuationLine: 5
    };
    var container = null;
    var lineCount = 0;
    // Whether the view follows the end: decided once a frame, from where the user was before
    // the frame's new lines, so a user who scrolled back to read is left there.
    var followingEnd = true;
    var frameRequested = false;
    // The open line whose start went with a document the renderer lost: its next part makes it
    // again.
    var lineToRemake = null;

    function lines() {
        if (container !== null && container.isConnected)
            return container;
        container = document.getElementById('output-lines');
        if (container === null) {
            container = document.createElement('div');
            container.id = 'output-lines';
            container.setAttribute('role', 'log');
            container.setAttribute('aria-live', 'polite');
            container.setAttribute('aria-label', 'Output');
            document.body.appendChild(container);
        }
        lineCount = 0;
        for (var block = container.firstElementChild; block !== null;
             block = block.nextElementSibling)
            lineCount += block.childElementCount;
        return container;
    }

    function atEnd() {
        var scroller = document.scrollingElement;
        return scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 2;
    }

    // Layout is read only here and in the frame callback: once a frame at most, whatever the
    // number of batches in between.
    function awaitFrame() {
        if (frameRequested)
            return;
        followingEnd = atEnd();
        frameRequested = true;
        requestAnimationFrame(function () {
            frameRequested = false;
            if (followingEnd) {
                var scroller = document.scrollingElement;
                scroller.scrollTop = scroller.scrollHeight;
            }
        });
    }

    function lastBlock(parent) {
        var block = parent.lastElementChild;
        if (block !== null && block.childElementCount < linesPerBlock)
            return block;
        block = document.createElement('div');
        block.className = 'output-block';
        parent.appendChild(block);
        return block;
    }

    function addLine(parent, html, id, continuesCutLine) {
        var line = document.createElement('div');
        line.setAttribute('class',
                          continuesCutLine ? 'reset bg-reset continuation' : 'reset bg-reset');
        line.innerHTML = (id === null ? '<pre>' : '<pre id=' + id + '>') + html + '</pre>';
        lastBlock(parent).appendChild(line);
        ++lineCount;
    }

    function continueLine(parent, html, id) {
        var pre = document.getElementById(String(id));
        if (pre !== null)
            pre.insertAdjacentHTML('beforeend', html);
        else if (id === lineToRemake) {
            lineToRemake = null;
            addLine(parent, html, id);
        } else
            webkit.messageHandlers.logging.postMessage('failed to append text ' + html + ' at ' +
                                                       id);
    }

    function dropOldest(parent, keep) {
        var excess = lineCount - keep;
        while (excess > 0 && parent.firstElementChild !== null) {
            var block = parent.firstElementChild;
            var inBlock = block.childElementCount;
            if (inBlock <= excess) {
                block.remove();
                excess -= inBlock;
                lineCount -= inBlock;
                continue;
            }
            for (var n = 0; n < excess; ++n)
                block.firstElementChild.remove();
            lineCount -= excess;
            excess = 0;
        }
    }

    return {
        // `list` holds three entries an edit: its kind, the line's number and its HTML.
        edit: function (keep, list) {
            awaitFrame();
            var parent = lines();
            for (var at = 0; at + 2 < list.length; at += 3) {
                var kind = list[at];
                if (kind === edits.closedLine || kind === edits.closedContinuationLine)
                    addLine(parent, list[at + 2], null, kind === edits.closedContinuationLine);
                else if (kind === edits.openLine || kind === edits.openContinuationLine)
                    addLine(parent, list[at + 2], list[at + 1],
                            kind === edits.openContinuationLine);
                else if (kind === edits.continuation)
                    continueLine(parent, list[at + 2], list[at + 1]);
                else if (kind === edits.clear) {
                    parent.textContent = '';
                    lineCount = 0;
                    lineToRemake = null;
                }
            }
            dropOldest(parent, keep);
        },
        remakeWhenContinued: function (id) {
            lineToRemake = id;
        },
        lineCount: function () {
            lines();
            return lineCount;
        }
    };
})();
