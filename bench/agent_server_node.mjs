// The reference point for the agent server benchmark: the protocol SDK's own stateless
// Streamable HTTP example server (a fresh server and transport per POST on the SDK's
// Express app), answering with JSON, and serving the tool list it is given byte for byte
// plus a read-only "status" tool with the same answer as ours.
//
// Usage: node agent_server_node.mjs <tools.json>
// Listens on a free loopback port and prints "PORT <n>" once it does. Uses the SDK the
// agent tests install (tests/agent/mcp-client).
import { readFileSync } from 'node:fs';

const sdk = new URL('../tests/agent/mcp-client/node_modules/@modelcontextprotocol/sdk/dist/esm/', import.meta.url);
const { Server } = await import(new URL('server/index.js', sdk));
const { StreamableHTTPServerTransport } = await import(new URL('server/streamableHttp.js', sdk));
const { createMcpExpressApp } = await import(new URL('server/express.js', sdk));
const { ListToolsRequestSchema, CallToolRequestSchema } = await import(new URL('types.js', sdk));

const tools = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const statusText = process.argv[3] ?? 'status';

const getServer = () => {
    const server = new Server({ name: 'bench-reference', version: '1.0.0' }, { capabilities: { tools: {} } });
    server.setRequestHandler(ListToolsRequestSchema, async () => ({ tools }));
    server.setRequestHandler(CallToolRequestSchema, async request => {
        if (request.params.name !== 'status')
            return { content: [{ type: 'text', text: 'Unknown tool' }], isError: true };
        return { content: [{ type: 'text', text: statusText }] };
    });
    return server;
};

const app = createMcpExpressApp();
app.post('/mcp', async (req, res) => {
    const server = getServer();
    try {
        const transport = new StreamableHTTPServerTransport({ sessionIdGenerator: undefined, enableJsonResponse: true });
        await server.connect(transport);
        await transport.handleRequest(req, res, req.body);
        res.on('close', () => {
            transport.close();
            server.close();
        });
    } catch (error) {
        if (!res.headersSent)
            res.status(500).json({ jsonrpc: '2.0', error: { code: -32603, message: 'Internal server error' }, id: null });
    }
});

const listener = app.listen(0, '127.0.0.1', () => {
    process.stdout.write(`PORT ${listener.address().port}\n`);
});
