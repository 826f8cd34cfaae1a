// The page installed and offline: registers the service worker (service_worker.js), and when a
// new build has been fetched whole and waits, says so and reloads the page into it on request.
'use strict';

const offline = {
  showUpdate(worker) {
    const notice = document.getElementById('update');
    notice.hidden = false;
    document.getElementById('update-reload').onclick = () => {
      navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
      worker.postMessage('take over');
    };
  },

  watch(registration) {
    if (registration.waiting && navigator.serviceWorker.controller) {
      this.showUpdate(registration.waiting);
    }
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed' && navigator.serviceWorker.controller) {
          this.showUpdate(worker);
        }
      });
    });
  },

  start() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service_worker.js')
        .then((registration) => this.watch(registration))
        .catch((error) => console.warn('No offline use: ' + error));
  },
};

offline.start();
